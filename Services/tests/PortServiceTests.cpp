#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Platform/ComError.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Services/IPortService.h"
#include "Services/PortService.h"
#include "Services/SettingsStore.h"
#include "testing/FakeSysfs.h"
#include "testing/RadioSimulator.h"

using namespace svc;
using plat::ComError;
using suitetest::CloneShape;
using suitetest::RadioFaults;
using suitetest::RadioSimulator;

namespace {

// The error text checked in the test of a disappearing line contains COM7, so that check has to
// follow any change of this number.
constexpr LONG kSimPort = 7;

// ASSERT_TRUE can be used only in functions returning void, so a failed creation is recorded with
// EXPECT_TRUE and the function goes on to its return.
std::unique_ptr<IPortService> Create(const ServiceId& id = SerialPortService) {
    auto made = CreateService<IPortService>(id);
    EXPECT_TRUE(made) << made.description;
    return std::move(made.service);
}

// A serial port service opened at 38400 8N2 on the simulator's line.
std::unique_ptr<IPortService> OpenOn(RadioSimulator& radio, LONG port = kSimPort) {
    // The number must lead to the simulator's device before Open runs, because Open is given no
    // path and goes by the port number alone.
    plat::SetComPortPath(port, radio.DevicePath());
    auto service = Create();
    service->SetPortNumber(port);
    LONG ok = 0;
    service->Open(nullptr, 38400, 0, 8, 2, &ok);
    EXPECT_NE(ok, 0);
    return service;
}

// Reads until count bytes came; a line that stays silent for three seconds ends the wait.
std::vector<BYTE> ReadFor(IPortService& service, size_t count) {
    std::vector<BYTE> got;
    // The clock restarts with each piece that arrives, so the limit applies to silence and not to
    // the whole read. A long block on a slow line is not cut off.
    auto last = std::chrono::steady_clock::now();
    BYTE buffer[512];
    while (got.size() < count && std::chrono::steady_clock::now() - last < std::chrono::seconds(3)) {
        LONG n = 0;
        // Asks for no more than is still missing, so bytes of the following block stay in the line
        // for the next call. The result may be short after a silence, so callers check its size.
        service.Read(buffer, static_cast<LONG>(std::min(sizeof buffer, count - got.size())), &n);
        if (n > 0) {
            got.insert(got.end(), buffer, buffer + n);
            last = std::chrono::steady_clock::now();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return got;
}

} // namespace

TEST(PortService, BothServicesAreCreatedByNameAndClassId) {
    for (const char* id : {"SerialPortService", "UsbCableService", "{B7382CA9-AB09-4C43-9BC1-B015E70CB062}",
                           "{B54D58DA-1FB7-4F07-BE7E-6946916522A0}"}) {
        auto made = CreateService<IPortService>(id);
        EXPECT_TRUE(made) << id;
    }
}

// Bytes that a line in text mode or with software flow control would eat or change.
TEST(PortService, ControlBytesPassUnchangedAt38400_8N2) {
    const BYTE table[] = {0x00, 0x0D, 0x11, 0x13, 0x04, 0xFF, 0x0A, 0x03, 0x1A, 0x7F, 0x80, 0x06, 0x15, 0xFE};
    RadioSimulator radio;
    // The simulated radio sends back what it receives, so each write can be compared with what is
    // then read.
    radio.Echo();
    auto service = OpenOn(radio);

    const std::vector<BYTE> all(std::begin(table), std::end(table));
    LONG written = 0;
    service->Write(all.data(), static_cast<LONG>(all.size()), &written);
    EXPECT_EQ(written, static_cast<LONG>(all.size()));
    EXPECT_EQ(ReadFor(*service, all.size()), all);

    for (BYTE b : table) {
        service->WriteByte(b, &written);
        EXPECT_EQ(written, 1);
        LONG count = 0;
        BYTE got = 0;
        // A count of 0 means the echo has not arrived yet. The loop polls up to 2000 times with 1
        // ms pauses, and a lost byte leaves count at 0 for the check below to report.
        for (int tries = 0; tries < 2000 && count == 0; ++tries) {
            service->ReadByteCounted(&count, &got);
            if (count == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(count, 1) << int(b);
        EXPECT_EQ(got, b);
    }

    service->WriteDelayed(all.data(), static_cast<LONG>(all.size()), 1, &written);
    EXPECT_EQ(written, static_cast<LONG>(all.size()));
    EXPECT_EQ(ReadFor(*service, all.size()), all);
    // Three rounds of 14 bytes have gone out by now: one block, single bytes and the delayed
    // write. That makes 42 bytes, and the check must stay ahead of the next write.
    EXPECT_EQ(radio.Result().received.size(), 3 * all.size());

    // Reset drops what has come back and not been read.
    service->Write(all.data(), static_cast<LONG>(all.size()), &written);
    // Gives the echo time to arrive. Bytes still on their way when Reset runs could turn up
    // afterwards and spoil the empty reads below.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    service->Reset();
    // Starting values that differ from the expected ones show that the calls really store their
    // results.
    LONG count = 1;
    BYTE none = 0x42;
    service->ReadByteCounted(&count, &none);
    EXPECT_EQ(count, 0);
    // ReadByte has no count and gives 0xFF when nothing is waiting. 0xFF is also a valid data
    // byte, as the table above shows, so only ReadByteCounted can tell the two apart.
    service->ReadByte(&none);
    EXPECT_EQ(none, 0xFF);

    service->Close();
    // Closing a closed port must do nothing and raise nothing; only the read after it raises the
    // error.
    service->Close();
    EXPECT_THROW(service->Read(&none, 1, &count), ComError);
}

TEST(PortService, OpenTakesTheLowBytesAndFailsQuietly) {
    RadioSimulator radio;
    plat::SetComPortPath(kSimPort, radio.DevicePath());
    auto service = Create();
    LONG ok = 1;
    service->SetPortNumber(kSimPort);
    // Only the low byte of parity, data bits and stop bits counts: 0x100, 0x108 and 0x102 mean 0,
    // 8 and 2.
    service->Open(nullptr, 38400, 0x100, 0x108, 0x102, &ok);
    EXPECT_EQ(ok, 1);
    LONG port = 0;
    service->GetPortNumber(&port);
    EXPECT_EQ(port, kSimPort);

    // A second user of the same line, an unknown port and settings the line cannot take: not open, no error.
    auto other = Create();
    other->SetPortNumber(kSimPort);
    other->Open(nullptr, 38400, 0, 8, 2, &ok);
    EXPECT_EQ(ok, 0);
    // The line must be free from here on, or the rows below would be refused because it is in use
    // and not because of their settings.
    service->Close();
    const struct {
        LONG port, baud, parity, bits, stop;
    } refused[] = {{kSimPort, 38401, 0, 8, 2}, {kSimPort, 0, 0, 8, 2}, {kSimPort, 9600, 7, 8, 2},
                   {kSimPort, 9600, 0, 9, 2},  {42, 9600, 0, 8, 2},    {0, 9600, 0, 8, 2}};
    for (const auto& r : refused) {
        other->SetPortNumber(r.port);
        // Set back to 1 each time, so that the 0 must come from this Open.
        ok = 1;
        other->Open(nullptr, r.baud, r.parity, r.bits, r.stop, &ok);
        EXPECT_EQ(ok, 0) << r.port << " " << r.baud;
    }
    other->SetPortNumber(kSimPort);
    // The same object opens after six refusals, so a failed Open may neither hold the line nor
    // spoil the service.
    other->Open(nullptr, 9600, 0, 8, 1, &ok);
    EXPECT_EQ(ok, 1);
    other->SetBaudRate(38400);
    // Unlike Open, SetBaudRate has no flag to report through, so a rate the line cannot take
    // raises the error.
    EXPECT_THROW(other->SetBaudRate(12345), ComError);
}

TEST(PortService, CallsOnAClosedPortRaiseTheError) {
    auto service = Create();
    BYTE b = 0;
    LONG n = 0;
    // Each call is wrapped so that one loop can check them all on a service that was never opened.
    const std::function<void()> calls[] = {
        [&] { service->Read(&b, 1, &n); },         [&] { service->Write(&b, 1, &n); },
        [&] { service->WriteByte(1, &n); },        [&] { service->ReadByte(&b); },
        [&] { service->ReadByteCounted(&n, &b); }, [&] { service->Reset(); },
        [&] { service->BeginWrite(&n); },          [&] { service->WriteDelayed(&b, 1, 0, &n); },
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), ComError);
    try {
        // With a null buffer and a closed port both wrong, the caller must get E_POINTER, so the
        // buffer is checked first.
        service->Read(nullptr, 4, &n);
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
}

// The FTM-300 read as the radio plays it: 768 blocks of 131 bytes, one acknowledgement after each and one
// more at the end.
TEST(PortService, CarriesAWholeCloneReadFromTheRadio) {
    RadioSimulator radio;
    const CloneShape shape;
    const auto stream = RadioSimulator::MakeStream(shape, 1);
    auto service = OpenOn(radio);
    radio.SendClone(stream);
    std::vector<BYTE> got;
    LONG written = 0;
    for (size_t b = 0; b < shape.blockCount; ++b) {
        const auto block = ReadFor(*service, shape.blockSize);
        // Stops at the first short block. Going on would wait three seconds of silence for each
        // remaining block, more than half an hour for 768.
        ASSERT_EQ(block.size(), shape.blockSize) << "block " << b;
        got.insert(got.end(), block.begin(), block.end());
        // The radio holds back the next block until this byte comes, so it may be sent only once
        // the whole block has been read.
        service->WriteByte(0x06, &written);
    }
    service->WriteByte(0x06, &written);
    // Result is looked at after the radio's side has ended. Wait alone does not prove success, as
    // a stalled radio also ends it, so finished is checked as well.
    ASSERT_TRUE(radio.Wait());
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
    EXPECT_EQ(got, stream);
}

TEST(PortService, CarriesAWholeCloneWriteToTheRadio) {
    RadioSimulator radio;
    const CloneShape shape;
    const auto stream = RadioSimulator::MakeStream(shape, 2);
    auto service = OpenOn(radio);
    radio.ReceiveClone();
    LONG written = 0;
    for (size_t b = 0; b < shape.blockCount; ++b) {
        LONG pending = -1;
        // Starts at -1 so that the check below proves BeginWrite stored a count, which may be 0.
        service->BeginWrite(&pending);
        EXPECT_GE(pending, 0);
        service->Write(stream.data() + b * shape.blockSize, static_cast<LONG>(shape.blockSize), &written);
        ASSERT_EQ(written, static_cast<LONG>(shape.blockSize));
        // One acknowledgement is awaited before the next block goes out. Reading exactly one byte
        // also keeps the two sides in step.
        ASSERT_EQ(ReadFor(*service, 1), std::vector<BYTE>{0x06}) << "block " << b;
    }
    service->WriteByte(0x06, &written);
    ASSERT_TRUE(radio.Wait());
    const auto result = radio.Result();
    EXPECT_TRUE(result.finished) << result.error;
    EXPECT_TRUE(result.badBlocks.empty());
    auto expected = stream;
    // The simulator also records the closing acknowledgement sent after the last block, so the
    // expected bytes are one longer than the stream.
    expected.push_back(0x06);
    EXPECT_EQ(result.received, expected);
}

TEST(PortService, TheRadioCanRefuseStallOrCorrupt) {
    const CloneShape shape{16, 4, 0x06};
    const auto stream = RadioSimulator::MakeStream(shape, 3);
    {
        RadioSimulator radio;
        auto service = OpenOn(radio);
        RadioFaults faults;
        // Blocks count from 0: the first is acknowledged with 0x06, and the second is answered
        // with 0x15.
        faults.refuseBlock = 1;
        radio.ReceiveClone(shape, faults);
        LONG written = 0;
        service->Write(stream.data(), 16, &written);
        EXPECT_EQ(ReadFor(*service, 1), std::vector<BYTE>{0x06});
        service->Write(stream.data() + 16, 16, &written);
        EXPECT_EQ(ReadFor(*service, 1), std::vector<BYTE>{0x15});
    }
    {
        RadioSimulator radio;
        auto service = OpenOn(radio);
        RadioFaults faults;
        // The damaged block arrives at full length, so only its checksum gives it away. It is
        // acknowledged all the same, to bring the radio to block 1, where it stalls.
        faults.corruptBlock = 0;
        faults.stallBlock = 1;
        radio.SendClone(stream, shape, faults);
        const auto block = ReadFor(*service, 16);
        ASSERT_EQ(block.size(), 16u);
        EXPECT_FALSE(RadioSimulator::BlockChecksumOk(block.data(), block.size()));
        LONG written = 0;
        service->WriteByte(0x06, &written);
        ASSERT_TRUE(radio.Wait());
        EXPECT_TRUE(ReadFor(*service, 16).empty()); // stalled: nothing more comes
        EXPECT_FALSE(radio.Result().finished);
    }
}

// A cable pulled during a transfer ends the transfer with the error; nothing waits for bytes that never come.
TEST(PortService, ALineThatDisappearsMidTransferRaisesTheError) {
    const CloneShape shape{131, 10, 0x06};
    const auto stream = RadioSimulator::MakeStream(shape, 4);
    {
        RadioSimulator radio;
        auto service = OpenOn(radio);
        RadioFaults faults;
        faults.dropBlock = 3;
        radio.SendClone(stream, shape, faults);
        const auto start = std::chrono::steady_clock::now();
        try {
            for (int b = 0; b < 10; ++b) {
                // The result is not checked, because the line may vanish during this read or at
                // the write after it. Either call may raise the error.
                ReadFor(*service, shape.blockSize);
                LONG written = 0;
                service->WriteByte(0x06, &written);
            }
            FAIL() << "no error raised";
        } catch (const ComError& e) {
            EXPECT_EQ(static_cast<uint32_t>(e.Error()), 0x8007048Fu);
            EXPECT_TRUE(e.Description().Contains("COM7")) << e.Description();
        }
        // Five seconds leave room for one three-second silence in ReadFor, but not for a second.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The port was closed with the error.
        BYTE b;
        EXPECT_THROW(service->ReadByte(&b), ComError);
    }
    {
        RadioSimulator radio;
        auto service = OpenOn(radio);
        RadioFaults faults;
        faults.dropBlock = 2;
        radio.ReceiveClone(shape, faults);
        EXPECT_THROW(
            {
                for (int b = 0; b < 10; ++b) {
                    LONG written = 0;
                    service->Write(stream.data() + b * shape.blockSize, 131, &written);
                    ReadFor(*service, 1);
                }
            },
            ComError);
    }
}

TEST(PortService, TheRememberedPortIsReadFromTheRadioKey) {
    auto service = Create();
    LONG port = -1;
    service->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 0);
    // Stored where the port set-up of radio modules keeps the radio's port.
    ASSERT_TRUE(plat::Registry::User().WriteDword("Software\\Vantrel V5\\FTM300\\Settings", "comport", 4));
    // A new service object has no memory of the first one, so the 4 can come only from the
    // registry.
    auto restarted = Create();
    restarted->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 4);
    // The variable still holds 4, so a radio with nothing stored must have 0 written over it.
    restarted->GetPortForKey("IC-R10", &port);
    EXPECT_EQ(port, 0);
    // Without a user to ask, the set-up chooses nothing.
    restarted->FindPortForKey("IC-R10", &port);
    EXPECT_EQ(port, 0);
}

TEST(PortService, FindsACableByDeviceIdOrProductName) {
    suitetest::FakeSysfs sysfs;
    sysfs.AddUart("ttyS0", "4");
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "067b", "2303", "");
    sysfs.AddUsbSerial("ttyUSB1", "1-3", "0403", "6001", "FT9", "VNX01 Radio Cable");
    const auto devices = plat::ListSerialDevices();
    ASSERT_EQ(devices.size(), 3u);
    // The port numbers of the USB adapters are read from the device list and not assumed; the size
    // check above guards these two indexes.
    const LONG prolific = devices[1].port, named = devices[2].port;

    // Case and a trailing backslash do not matter in a device id, and part of the product name is
    // enough. An empty name must find nothing, not the first device. The ACPI device is found by
    // the serial port service but not by the cable service.
    const struct {
        const ServiceId* service;
        const char* name;
        LONG found;
        LONG port;
    } cases[] = {
        {&UsbCableService, "USB\\VID_067B&PID_2303\\", 1, prolific},
        {&UsbCableService, "usb\\vid_067b&pid_2303", 1, prolific},
        {&UsbCableService, "vnx01", 1, named},
        {&UsbCableService, "USB\\VID_067B&PID_2303\\|", 0, 0},
        {&UsbCableService, "", 0, 0},
        {&UsbCableService, "CT-99", 0, 0},
        {&UsbCableService, "ACPI\\PNP0501", 0, 0},
        {&SerialPortService, "ACPI\\PNP0501", 1, 1},
    };
    for (const auto& c : cases) {
        auto service = Create(*c.service);
        service->SetCableName(c.name);
        wxString name;
        service->GetCableName(&name);
        EXPECT_EQ(name, c.name);
        // Both start at -5, so the zeros for a cable that is not found must have been stored by
        // the calls.
        LONG result = -5, port = -5;
        service->FindCable(&result);
        service->GetPortNumber(&port);
        EXPECT_EQ(result, c.found) << c.name;
        EXPECT_EQ(port, c.port) << c.name;
    }

    // The cable found is the port Open opens.
    RadioSimulator radio;
    // The adapter in the fake tree has no working line behind it, so its number is pointed at the
    // simulator before the port is opened.
    plat::SetComPortPath(named, radio.DevicePath());
    auto usb = Create(UsbCableService);
    usb->SetCableName("VNX01");
    LONG result = 0, ok = 0;
    usb->FindCable(&result);
    usb->Open(nullptr, 38400, 0, 8, 2, &ok);
    EXPECT_EQ(ok, 1);
}

namespace {

// A line that takes at most `chunk` bytes a write and nothing once `room` bytes are in.
class NarrowPort : public IPortService {
public:
    NarrowPort(LONG chunk, size_t room) : m_chunk(chunk), m_room(room) {}
    std::vector<BYTE> taken;
    int emptyWrites = 0;

    void Write(const BYTE* data, LONG count, LONG* written) override {
        // The smallest of the bytes offered, the chunk and the room left. With chunk 7 and room 30
        // successive writes take 7, 7, 7, 7, 2 and then 0. The subtraction cannot wrap, since no
        // more than the room is ever taken.
        const auto n = std::min<size_t>(
            {static_cast<size_t>(count), static_cast<size_t>(m_chunk), m_room - taken.size()});
        taken.insert(taken.end(), data, data + n);
        emptyWrites += n == 0;
        *written = static_cast<LONG>(n);
    }
    // The interface requires the remaining methods; they do nothing and leave their results unset,
    // so this class suits only code that relies on Write.
    void FindPortForKey(const wxString&, LONG*) override {}
    void GetPortForKey(const wxString&, LONG*) override {}
    void WriteDelayed(const BYTE*, LONG, LONG, LONG*) override {}
    void Close() override {}
    void BeginWrite(LONG*) override {}
    void GetPortNumber(LONG*) override {}
    void SetPortNumber(LONG) override {}
    void Open(HWND, LONG, LONG, LONG, LONG, LONG*) override {}
    void Read(BYTE*, LONG, LONG*) override {}
    void Reset() override {}
    void WriteByte(BYTE, LONG*) override {}
    void ReadByte(BYTE*) override {}
    void ReadByteCounted(LONG*, BYTE*) override {}
    void SetCableName(const wxString&) override {}
    void GetCableName(wxString*) override {}
    void SetBaudRate(LONG) override {}
    void FindCable(LONG*) override {}

private:
    LONG m_chunk;
    size_t m_room;
};

} // namespace

TEST(PortService, WriteAllCarriesEveryByteInPiecesAndStopsOnAStalledLine) {
    std::vector<BYTE> data(100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i);

    NarrowPort narrow(7, 1000);
    EXPECT_EQ(WriteAll(narrow, data.data(), 100), 100);
    EXPECT_EQ(narrow.taken, data);
    // Once all 100 bytes are in, no further write may be tried.
    EXPECT_EQ(narrow.emptyWrites, 0);

    NarrowPort stalled(7, 30);
    // The last argument is the number of idle tries allowed. The line fills at 30 bytes, five
    // empty writes are tolerated, the sixth ends the loop, and the 30 bytes taken are returned.
    EXPECT_EQ(WriteAll(stalled, data.data(), 100, 5), 30);
    EXPECT_EQ(stalled.taken, std::vector<BYTE>(data.begin(), data.begin() + 30));
    EXPECT_EQ(stalled.emptyWrites, 6) << "more than the idle tries given, then it gives up";
}
