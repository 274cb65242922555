// The sort dialog, and where the wizard's and the dialog's templates come from.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include "Comport/Portwiz.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"
#include "WizardDriver.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

using suitetest::DialogAnswerer;

namespace {

// The host's main window: answers the language-module question with the module it is given.
class MainFrame : public wxFrame, public plat::MessageTarget {
public:
    // The tests call Sort without a parent window, so the frame makes itself the application's top
    // window, where the language question can find it.
    explicit MainFrame(HINSTANCE language) : wxFrame(nullptr, wxID_ANY, "Main"), m_language(language) {
        wxTheApp->SetTopWindow(this);
    }
    // Clears the pointer so that the application does not keep a destroyed frame for the next
    // test.
    ~MainFrame() override { wxTheApp->SetTopWindow(nullptr); }
    // The module's address travels as the message result; other messages go on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_GET_LANGUAGE_MODULE)
            return reinterpret_cast<LRESULT>(m_language);
        return MessageTarget::WindowProc(message, wParam, lParam);
    }

private:
    // Not owned: the module has to outlive the frame, so a test declares it first.
    HINSTANCE m_language;
};

// Only the pointers are stored, which is enough because the callers pass string literals.
SortOptions Options(std::initializer_list<const wchar_t*> names) {
    SortOptions options;
    options.count = static_cast<int32_t>(names.size());
    int k = 0;
    for (const wchar_t* name : names)
        options.names[k++] = name;
    // Sort ignores what the caller left in the choices.
    options.range = options.order = options.firstKey = options.secondKey = 7;
    return options;
}

template <class T> T* Control(wxDialog* dialog, int id) {
    return dynamic_cast<T*>(plat::GetDlgItem(dialog, id));
}

} // namespace

TEST(SortDialog, OkGivesTheChoicesAndCancelGivesZeros) {
    struct Case {
        const char* what;
        // What the user changes before pressing OK; none: Cancel.
        std::function<void(wxDialog*)> change;
        bool result;
        // Key numbers count from 1 within the names, so "Name" is 2 in either list: the second
        // list has "None" at index 0, which shifts its entries by one. Text that matches no entry
        // gives 0 for the first key but -1 for the second.
        int range, order, firstKey, secondKey;
    } cases[] = {
        {"defaults", [](wxDialog*) {}, true, 0, 1, 1, 0},
        {"second list Name, descending, all",
         [](wxDialog* d) {
             suitetest::Choose(Control<wxComboBox>(d, 5002), "Name");
             suitetest::Click(Control<wxRadioButton>(d, 5004));
             suitetest::Click(Control<wxRadioButton>(d, 5006));
         },
         true, 1, 2, 1, 2},
        {"typed text naming no entry",
         [](wxDialog* d) {
             // Typing leaves the box with text but no matching entry, a state that choosing from
             // the list can't produce.
             suitetest::Type(Control<wxComboBox>(d, 5001), "Nothing");
             suitetest::Type(Control<wxComboBox>(d, 5002), "Nowhere");
         },
         true, 0, 1, 0, -1},
        {"typed text naming an entry",
         [](wxDialog* d) { suitetest::Type(Control<wxComboBox>(d, 5001), "Name"); }, true, 0, 1, 2, 0},
        {"cancel", nullptr, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SortOptions options = Options({L"Receive Frequency", L"Name"});
        // Lies beyond the count of 2. It must not appear in either list, and Sort has to reset it
        // to null, as checked at the end of the loop.
        options.names[2] = L"stale";
        DialogAnswerer answer([&](wxDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Sort");
            EXPECT_EQ(suitetest::Entries(Control<wxComboBox>(d, 5001)),
                      (std::vector<wxString>{"Receive Frequency", "Name"}));
            EXPECT_EQ(suitetest::Entries(Control<wxComboBox>(d, 5002)),
                      (std::vector<wxString>{"None", "Receive Frequency", "Name"}));
            EXPECT_TRUE(Control<wxRadioButton>(d, 5003)->GetValue());
            EXPECT_TRUE(Control<wxRadioButton>(d, 5005)->GetValue());
            EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
            if (c.change)
                c.change(d);
            // An empty function doubles as the mark for the Cancel case.
            suitetest::ClickButton(d, c.change ? wxID_OK : wxID_CANCEL);
            return d->GetReturnCode();
        });
        EXPECT_EQ(Sort(nullptr, options), c.result) << c.what;
        EXPECT_EQ(answer.calls, 1);
        // The choices started as 7, so even the zeros after Cancel show that Sort wrote them.
        EXPECT_EQ(options.range, c.range) << c.what;
        EXPECT_EQ(options.order, c.order) << c.what;
        EXPECT_EQ(options.firstKey, c.firstKey) << c.what;
        EXPECT_EQ(options.secondKey, c.secondKey) << c.what;
        EXPECT_EQ(options.count, 2);
        EXPECT_EQ(std::wstring(options.names[1]), L"Name");
        EXPECT_EQ(options.names[2], nullptr);
    }
}

// An empty first list has nothing to select and yields key 0, while the second still offers
// "None", also 0. OK counts as success all the same.
TEST(SortDialog, NoNamesLeaveOnlyNone) {
    SortOptions options = Options({});
    DialogAnswerer answer([](wxDialog* d) {
        EXPECT_EQ(Control<wxComboBox>(d, 5001)->GetCount(), 0u);
        EXPECT_EQ(suitetest::Entries(Control<wxComboBox>(d, 5002)), std::vector<wxString>{"None"});
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    EXPECT_TRUE(Sort(nullptr, options));
    EXPECT_EQ(options.firstKey, 0);
    EXPECT_EQ(options.secondKey, 0);
}

TEST(PortwizResources, ALanguageModuleWithoutTheTemplatesGivesPortwizsOwnPagesAndNoSortDialog) {
    plat::ResourceModule bare("Bare");
    // The module holds one string and no dialog templates, so a lookup in it succeeds as a module
    // but finds no dialog.
    bare.AddString(32842, "Ignore");
    MainFrame frame(&bare);
    SortOptions options = Options({L"Name"});
    DialogAnswerer never([](wxDialog*) { return 0; });
    EXPECT_FALSE(Sort(nullptr, options));
    // No dialog came up at all; a false result alone could also mean Cancel.
    EXPECT_EQ(never.calls, 0);
    // Options left 7 here, so the choices are reset even when the dialog can't be made.
    EXPECT_EQ(options.firstKey, 0);

    suitetest::ClipboardLock lock;
    wiztest::FakeView view;
    ImportDataStruct data;
    data.owner = view.GetSafeHwnd();
    data.totalChannels = 10;
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the object, so it is not deleted here. The single cell
    // gives the import something to read.
    wxTheClipboard->SetData(new wxTextDataObject("a"));
    wxTheClipboard->Close();
    wxString label;
    DialogAnswerer answer([&](wxDialog* dialog) {
        wiztest::Driver d(dialog);
        // The label is copied out while the wizard is open, because its controls are gone once
        // ImportData returns.
        label = d.Label(5013);
        d.Cancel();
        return d.Result();
    });
    const wchar_t* names[] = {L"Channel Number"};
    int widths[] = {10};
    EXPECT_FALSE(ImportData(data, const_cast<wchar_t**>(names), widths, nullptr, wiztest::RecordRow));
    // This text can't come from the bare module, so the page was built from the wizard's own
    // template.
    EXPECT_EQ(label, "T&reat consecutive delimiter as one");
}

TEST(PortwizResources, TheHostsLanguageModuleHoldsTheTemplates) {
    // The argument is evaluated before the frame exists, so the module is looked up without this
    // frame's help and is then handed back through its message answer.
    MainFrame frame(GetLangResInst());
    SortOptions options = Options({L"Name"});
    DialogAnswerer answer([](wxDialog* d) {
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    EXPECT_TRUE(Sort(nullptr, options));
}
