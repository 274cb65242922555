/*
 * Tests windows that are found by class and title and reached through a Unix socket. A
 * NamedWindowServer opens the name and passes each message to its handler; a NamedWindowLink
 * connects to it and gets the handler's answer back as the result of the send. Some tests go below
 * these classes with plain socket and stat calls, to check the file modes, a socket file left
 * behind and a broken frame.
 */
#include <gtest/gtest.h>

#include <mutex>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "Platform/NamedWindow.h"

using namespace plat;

namespace {

// A window that records what reaches it and answers with the message number plus the record size.
struct RecordingWindow {
    NamedWindowServer server;
    std::mutex lock;
    std::vector<CrossMessage> received;

    bool Open(const wxString& cls, const wxString& title) {
        return server.Open(cls, title, [this](const CrossMessage& m) -> LRESULT {
            // The tests read received under this lock as well. A test must not send while holding
            // it: the handler would wait for the lock and the send for the handler.
            std::lock_guard<std::mutex> g(lock);
            received.push_back(m);
            return static_cast<LRESULT>(m.message + m.data.size());
        });
    }
};

} // namespace

TEST(NamedWindow, MessagesReachTheWindowAndAreAnswered) {
    RecordingWindow window;
    ASSERT_TRUE(window.Open("#32770", "Some Window"));
    EXPECT_TRUE(NamedWindowExists("#32770", "Some Window"));
    EXPECT_FALSE(NamedWindowExists("#32770", "Other Window"));
    EXPECT_FALSE(NamedWindowExists("Other", "Some Window"));

    auto link = NamedWindowLink::Connect("#32770", "Some Window");
    ASSERT_TRUE(link);
    // A plain message has no record, so the answer is the message number alone. The negative
    // lParam shows that the sign survives the way through the socket.
    EXPECT_EQ(link->SendMessage(0x8401, 7, -3), 0x8401);
    const uint8_t bytes[] = {1, 2, 0, 0xFF};
    // The handler sees message 0x004A with a record of 4 bytes and answers 0x004A + 4 = 0x4E. The
    // code 0x8402 travels apart from it, in dataCode, and does not count in the answer.
    EXPECT_EQ(link->SendCopyData(0, 0x8402, bytes, sizeof bytes), 0x004A + 4);
    EXPECT_EQ(link->SendCopyData(0, 0x8403, nullptr, 0), 0x004A);

    std::lock_guard<std::mutex> g(window.lock);
    ASSERT_EQ(window.received.size(), 3u);
    EXPECT_EQ(window.received[0].message, 0x8401u);
    EXPECT_EQ(window.received[0].wParam, 7u);
    EXPECT_EQ(window.received[0].lParam, -3);
    EXPECT_FALSE(window.received[0].hasData);
    EXPECT_TRUE(window.received[1].hasData);
    EXPECT_EQ(window.received[1].dataCode, 0x8402u);
    EXPECT_EQ(window.received[1].data, std::vector<uint8_t>(bytes, bytes + 4));
    // An empty record is still a record: hasData tells it from a plain message, which has no bytes
    // either.
    EXPECT_TRUE(window.received[2].hasData);
    EXPECT_TRUE(window.received[2].data.empty());
}

TEST(NamedWindow, SocketIsOwnerOnlyAndOneWindowPerName) {
    RecordingWindow first, second;
    ASSERT_TRUE(first.Open("cls", "Refresher V5"));
    // The name belongs to the first window while that is open; a second one is refused and does
    // not take it over.
    EXPECT_FALSE(second.Open("cls", "Refresher V5"));
    struct stat st;
    ASSERT_EQ(::stat(NamedWindowPath("cls", "Refresher V5").utf8_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(NamedWindowFolder().utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(NamedWindow, ClosedWindowIsGoneForItsLinks) {
    auto window = std::make_unique<RecordingWindow>();
    ASSERT_TRUE(window->Open("cls", "Title"));
    auto link = NamedWindowLink::Connect("cls", "Title");
    ASSERT_TRUE(link);
    window.reset();
    EXPECT_FALSE(NamedWindowExists("cls", "Title"));
    // The handler would have answered 1, so 0 here means that nobody answered.
    EXPECT_EQ(link->SendMessage(1, 0, 0), 0);
    EXPECT_FALSE(link->IsConnected());
    // A new window of the same name is not reached through the old link.
    RecordingWindow again;
    ASSERT_TRUE(again.Open("cls", "Title"));
    EXPECT_EQ(link->SendMessage(1, 0, 0), 0);
    std::lock_guard<std::mutex> g(again.lock);
    EXPECT_TRUE(again.received.empty());
}

TEST(NamedWindow, SocketLeftByAnEndedProgramIsReplaced) {
    const wxString path = NamedWindowPath("cls", "Stale");
    ASSERT_FALSE(path.empty());
    // Bind and close without unlinking, as a crashed program leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    // The address was zeroed above and at most its size less one is copied into the path, so the
    // path always ends in a zero.
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.utf8_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    // The socket file is still there but nothing listens on it: the file alone must not pass for a
    // window.
    EXPECT_FALSE(NamedWindowExists("cls", "Stale"));
    RecordingWindow window;
    EXPECT_TRUE(window.Open("cls", "Stale"));
    EXPECT_TRUE(NamedWindowExists("cls", "Stale"));
}

TEST(NamedWindow, MalformedFramesDropOnlyTheirSender) {
    RecordingWindow window;
    ASSERT_TRUE(window.Open("cls", "Robust"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, NamedWindowPath("cls", "Robust").utf8_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Right magic, a record size far past the limit.
    uint8_t frame[40] = {'V', 'N', 'W', '1', 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    ASSERT_EQ(::write(fd, frame, sizeof frame), 40);
    uint8_t reply[8];
    // The read waits until the server acts; 0 is the end of the stream, where an answer would give
    // a positive count.
    EXPECT_EQ(::read(fd, reply, sizeof reply), 0); // closed without an answer
    ::close(fd);
    // A new link that is answered shows that the server outlived the bad frame and dropped just
    // that connection.
    auto link = NamedWindowLink::Connect("cls", "Robust");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->SendMessage(5, 0, 0), 5);
}

TEST(NamedWindow, FoundByTitleWhateverItsClass) {
    RecordingWindow window;
    ASSERT_TRUE(window.Open("AnyClass", "Refresher.exe"));
    EXPECT_TRUE(NamedWindowExistsWithTitle("Refresher.exe"));
    // Only the whole title counts, not a title that ends the same way or differs in case.
    EXPECT_FALSE(NamedWindowExistsWithTitle("exe"));
    EXPECT_FALSE(NamedWindowExistsWithTitle("refresher.exe"));
    EXPECT_FALSE(NamedWindowExistsWithTitle("Old Refresher.exe"));

    auto link = NamedWindowLink::ConnectByTitle("Refresher.exe");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->SendMessage(0x0010, 0, 0), 0x0010);
    // Ends the window while its object lives on, so the name must go with Close and not wait for
    // the destructor.
    window.server.Close();
    EXPECT_FALSE(NamedWindowExistsWithTitle("Refresher.exe"));
    EXPECT_EQ(NamedWindowLink::ConnectByTitle("Refresher.exe"), nullptr);
}
