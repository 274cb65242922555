/*
 * Shows the built-in channels in a tree with check boxes and copies the checked ones into the
 * active radio view. OnInitDialog fills the tree and maps each channel's item to its entry, while
 * the tree's registered message keeps the count label current. On Apply, WriteChecked asks the
 * view for its sheet, channel limit and name rules, then turns each entry into a StdMemory record
 * and sends it. The sheet must be asked for first, because later messages carry it.
 */
#include "Listmill/FrequencyLists.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "Dialogkit/XHtmlTree.h"
#include "Listmill/ListHelp.h"
#include "Listmill/ListRows.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"

wxString FREQUENCYLISTENTRY::GetLongName() const {
    return plat::ReadUtf16LE(longName, kLongNameUnits);
}

wxString FREQUENCYLISTENTRY::GetShortName() const {
    return plat::ReadUtf16LE(shortName, kShortNameUnits);
}

wxString FREQUENCYLISTENTRY::GetComment() const {
    return plat::ReadUtf16LE(comment, kCommentUnits);
}

namespace listmill {

wxString FormatFrequencyListItem(const FREQUENCYLISTENTRY& entry) {
    // The remainder is padded to six digits: 27050000 Hz leaves 50000 and must read "27.050000",
    // not "27.50000".
    return wxString::Format("%u.%06u - %s", entry.rxFrequency / 1000000u, entry.rxFrequency % 1000000u,
                            entry.GetLongName());
}

StdMemory BuildFrequencyListChannel(const FREQUENCYLISTENTRY& entry, const NameRules& rules) {
    StdMemory rec{};
    rec.inUse = 1;
    rec.rxFrequency = entry.rxFrequency;
    rec.offsetFrequency = entry.offsetFrequency;
    rec.offsetDirection = entry.offsetDirection & 0x7F;
    // Direction 1 with 467.5 MHz and a 5 MHz offset transmits on 462.5 MHz. Values other than 1
    // and 2 transmit on the receive frequency, even when an offset is set.
    switch (rec.offsetDirection) {
    case 1:
        rec.txFrequency = entry.rxFrequency - entry.offsetFrequency;
        break;
    case 2:
        rec.txFrequency = entry.rxFrequency + entry.offsetFrequency;
        break;
    default:
        rec.txFrequency = entry.rxFrequency;
        break;
    }
    rec.operatingMode = entry.operatingMode & 0x3F;
    rec.toneMode = entry.toneMode & 0x1F;
    rec.ctcssTone = entry.ctcssTone;
    rec.rxCtcssTone = entry.rxCtcssTone;
    rec.dcsCodeLow = entry.dcsCode;
    rec.rxDcsCodeLow = entry.rxDcsCode;

    const wxString longName = entry.GetLongName();
    wxString name;
    // The long name is used only if the view's name length is above 6 and the whole name fits.
    // With a length of 8, "Weather1" is kept; with 7 the short name is taken instead. The length
    // is compared before a leading star is dropped.
    if (rules.nameLength > 6 && static_cast<LRESULT>(longName.length()) <= rules.nameLength) {
        name = longName.StartsWith("*") ? longName.Mid(1) : longName;
        name = name.Left(14);
    } else {
        name = entry.GetShortName();
    }
    if (rules.nameCase == 2)
        name = name.Upper();
    else if (rules.nameCase == 3)
        name = name.Lower();
    rec.SetName(name);
    rec.showName = !name.empty() && rules.showNames;

    const int watts = entry.maxPowerWatts;
    const int tenths = entry.maxPowerTenths;
    wxString power;
    // The maximum power sets both the power step and a note for the comment. No maximum at all
    // gives step 2 without a note; 0 W and 5 tenths gives step 0 and "0.5 W Max power"; 5 W gives
    // step 2 and "5 W Max power". Whole values from 50 W up keep step 2 but get no note.
    if (watts == 0 && tenths == 0) {
        rec.txPower = 2;
    } else if (watts >= 1 && watts <= 4) {
        rec.txPower = 0;
        power = wxString::Format("%d W Max power", watts);
    } else if (watts == 0) {
        rec.txPower = 0;
        power = wxString::Format("0.%d W Max power", tenths);
    } else if (tenths == 0) {
        rec.txPower = 2;
        if (watts < 50)
            power = wxString::Format("%d W Max power", watts);
    } else {
        rec.txPower = 0;
        power = wxString::Format("%d W Max power", watts);
    }
    wxString comment = entry.GetComment();
    // The note is added whole or not at all. Two spaces join the texts, so a sum below 78 stays
    // within the 80 characters of the comment: 60 plus the 13 of "5 W Max power" passes and makes
    // 75.
    if (power.length() + comment.length() < 78)
        comment += "  " + power;
    rec.SetComment(comment.Left(80));
    return rec;
}

} // namespace listmill

CFrequencyLists::CFrequencyLists(wxWindow* parent, const wxString& text)
    : wxDialog(parent, IDD_FREQUENCY_LISTS, "Frequency Lists", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_text(text) {
    const wxSize size = ConvertDialogToPixels(wxSize(301, 252));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tree = new CXHtmlTree(this, IDC_FREQUENCY_TREE, wxDefaultPosition, wxDefaultSize);
    top->Add(m_tree, 1, wxEXPAND | wxALL, 7);

    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, wxID_ANY, "Number of channels selecteded: "), 0,
                  wxALIGN_CENTER_VERTICAL);
    m_count = new wxStaticText(this, IDC_CHECKED_COUNT, wxString(), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(40, -1)));
    countRow->Add(m_count, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(countRow, 0, wxLEFT | wxRIGHT, 7);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, "Start Channel"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_startChannel =
        new wxTextCtrl(this, IDC_START_CHANNEL, wxString(), wxDefaultPosition,
                       ConvertDialogToPixels(wxSize(40, -1)), 0, wxTextValidator(wxFILTER_DIGITS));
    m_startChannel->SetMaxLength(4);
    bottom->Add(m_startChannel, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, wxID_OK, "Apply"), 0, wxRIGHT, 5);
    bottom->Add(new wxButton(this, wxID_CANCEL, "Close"));
    top->Add(bottom, 0, wxEXPAND | wxALL, 7);
    SetSizer(top);
    SetSize(size);

    // "Apply" writes and leaves the dialog open; "Close" ends it.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, wxID_OK);
    // Skip lets wxDialog do its own initialisation as well. The Apply handler above doesn't skip,
    // so the default handling of wxID_OK can't close the dialog.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        event.Skip();
    });
    listmill::BindListHelp(this, listmill::kFrequencyListsHelpTopic);
}

bool CFrequencyLists::OnInitDialog() {
    m_tree->Initialize(true, true);
    m_tree->SetSmartCheckBox(true);
    m_entries.clear();
    for (const auto& list : listmill::GetFrequencyLists()) {
        const wxTreeItemId title = m_tree->InsertItem(list.title);
        for (const auto& entry : list.channels) {
            const wxTreeItemId item = m_tree->InsertItem(listmill::FormatFrequencyListItem(entry), title);
            // The stored pointers stay valid because GetFrequencyLists returns a constant static
            // list that is never rebuilt.
            m_entries[item.GetID()] = &entry;
        }
    }
    return true;
}

// List titles are not in the map, so a checked title gives nullptr and WriteChecked passes over
// it.
const FREQUENCYLISTENTRY* CFrequencyLists::GetEntry(const wxTreeItemId& item) const {
    const auto found = m_entries.find(item.GetID());
    return found == m_entries.end() ? nullptr : found->second;
}

wxString CFrequencyLists::GetCountText() const {
    return m_count->GetLabel();
}

LRESULT CFrequencyLists::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The number of a registered message is known only at run time, so it is looked up once and
    // compared here instead of being a case label.
    static const UINT clicked = RegisterWindowMessage(kXHtmlTreeCheckboxClicked);
    if (message == clicked) {
        const auto* data = reinterpret_cast<const XHTMLTREEMSGDATA*>(wParam);
        if (data && data->nCtrlId == IDC_FREQUENCY_TREE) {
            m_count->SetLabel(wxString::Format("%d", m_tree->GetCheckedCount()));
            return 1;
        }
        return 0;
    }
    return plat::MessageTarget::WindowProc(message, wParam, lParam);
}

// Each step may fail: no main window, no open document or a view that takes no messages all end in
// a null handle.
HWND CFrequencyLists::FindRadioView() const {
    auto* main = dynamic_cast<wxMDIParentFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    auto* child = main ? dynamic_cast<wxDocMDIChildFrame*>(main->GetActiveChild()) : nullptr;
    wxView* view = child ? child->GetView() : nullptr;
    auto* target = dynamic_cast<plat::MessageTarget*>(view);
    return target ? target->GetSafeHwnd() : nullptr;
}

void CFrequencyLists::OnApply() {
    const HWND view = FindRadioView();
    if (!view) {
        MessageBox(GetSafeHwnd(), "Open or create a radio file first: the channels are written into it.",
                   GetTitle(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    WriteChecked(view);
}

void CFrequencyLists::WriteChecked(HWND view) {
    unsigned long start = 1;
    const wxString startText = m_startChannel->GetValue();
    // An empty field, zero or text that isn't a number starts at channel 1.
    if (!startText.empty() && (!startText.ToULong(&start) || start == 0))
        start = 1;
    LRESULT channel = static_cast<LRESULT>(start);

    const LRESULT sheet = ::SendMessage(view, UM_GET_MEMORY_SHEET, 0, 0);
    ::SendMessage(view, UM_ACTIVATE_SHEET, static_cast<WPARAM>(sheet), 0);
    const LRESULT limit = ::SendMessage(view, UM_GET_CHANNEL_COUNT, static_cast<WPARAM>(sheet), 1);
    listmill::NameRules rules;
    rules.showNames = ::SendMessage(view, UM_GET_SHOW_NAME_AUTO, 0, 0) != 0;
    rules.nameCase = ::SendMessage(view, UM_GET_NAME_CASE, 0, 0);
    rules.nameLength = ::SendMessage(view, UM_GET_NAME_LENGTH, 0, 0);

    std::vector<listmill::LeftOutRow> leftOut;
    {
        // The block ends the busy cursor before a message box can appear. Don't leave the loop
        // with a return: the closing UM_BULK_UPDATE must still be sent.
        wxBusyCursor busy;
        ::SendMessage(view, UM_BULK_UPDATE, 0, 1);
        for (wxTreeItemId item = m_tree->GetFirstCheckedItem(); item.IsOk();
             item = m_tree->GetNextCheckedItem(item)) {
            const FREQUENCYLISTENTRY* entry = GetEntry(item);
            if (!entry)
                continue;
            // Past the sheet's last channel (or a start beyond it) nothing more is written.
            if (limit != -1 && channel > limit) {
                // With a limit of 200 and a start at 199, three accepted entries fill 199 and 200
                // and the third lands here. The loop goes on so that the remaining entries are
                // reported too.
                leftOut.push_back({listmill::LeftOutReason::NoRoom, m_tree->GetItemText(item)});
                continue;
            }
            StdMemory rec = listmill::BuildFrequencyListChannel(*entry, rules);
            // Only an answer of 1 lets the record through. A refused entry uses up no channel
            // number, so the next one takes its place without a gap.
            if (::SendMessage(view, UM_CHECK_FREQUENCY, 1, static_cast<LPARAM>(entry->rxFrequency)) == 1) {
                ::SendMessage(view, UM_WRITE_CHANNEL, static_cast<WPARAM>(channel),
                              reinterpret_cast<LPARAM>(&rec));
                ++channel;
                // The field then holds the next channel to write, so another Apply continues after
                // this one.
                m_startChannel->ChangeValue(wxString::Format("%ld", static_cast<long>(channel)));
            } else {
                leftOut.push_back({listmill::LeftOutReason::Frequency, m_tree->GetItemText(item)});
            }
        }
        ::SendMessage(view, UM_BULK_UPDATE, 0, 0);
    }
    // Checks are cleared for left-out entries too; their texts were already copied for the
    // message.
    m_tree->CheckAll(false);
    m_count->SetLabel(wxString::Format("%d", m_tree->GetCheckedCount()));
    const wxString message = listmill::LeftOutMessage(leftOut, static_cast<long>(limit));
    if (!message.empty())
        MessageBox(GetSafeHwnd(), message, GetTitle(), MB_OK | MB_ICONEXCLAMATION);
}

void RunFrequencyLists(wxWindow* owner, const wxString& text) {
    auto* dialog = new CFrequencyLists(owner, text);
    dialog->ShowModal();
    // Destroy is the wxWidgets way to delete a top-level window, as events for it may still be
    // pending.
    dialog->Destroy();
}
