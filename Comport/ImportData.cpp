// ImportData: gathers the source lines from the clipboard or a file and runs the import wizard over them.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/stdpaths.h>

#include "Comport/ImportState.h"
#include "Comport/ImportWizard.h"
#include "Comport/Portwiz.h"
#include "Comport/Resources.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"
#include "Sheetbase/TextFile.h"

namespace portwiz {
namespace {

// Turns clipboard text or a text file into lines in the one shared ImportState and runs the wizard
// on them. ImportData first claims the state, resets it, selects the resources and copies the
// caller's columns and channel limits, and only then reads the source: the clipboard if no file is
// named, else the file. A failed or cancelled read, or a clipboard without lines, ends the import
// before the wizard opens.
bool ReadClipboard(ImportState& state) {
    wxString text;
    if (!wxTheClipboard->Open())
        return false;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
    }
    wxTheClipboard->Close();
    state.lines = SplitClipboardText(text);
    return !state.lines.empty();
}

wxWindow* WizardParent(HWND owner) {
    if (wxWindow* window = plat::WindowFromHandle(owner))
        return wxGetTopLevelParent(window);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxString TextFileError() {
    const wchar_t* text = GetTextFileErrorText();
    return text ? wxString(text) : wxString();
}

bool ReadFile(ImportState& state, const wxString& path) {
    TextFile file;
    if (file.OpenTextFile(path, TEXT_MODE_READ, TEXT_ENCODING_DETECT) < 0) {
        MessageBox(nullptr, FormatResString(4009, path, TextFileError()), GetResString(4002), MB_OK);
        return false;
    }
    state.fileType = FileTypeOfName(path);
    void* line = nullptr;
    CLongStep progress(WizardParent(state.owner), GetResString(32840), 0);
    uint32_t number = 0;
    for (;;) {
        const int result = file.ReadLine(nullptr, &line);
        // -1 marks the end of the file and other negative results are errors, so this test must
        // come before the one for less than zero.
        if (result == -1)
            break;
        // Cancel while a long file is read ends the import before the wizard.
        if ((number & 1023) == 0 && !progress.Update(number, path)) {
            file.Close(line);
            return false;
        }
        ++number;
        if (result < 0) {
            // The error text is fetched before Close, so that closing the file cannot change it.
            const wxString why = TextFileError();
            file.Close(line);
            MessageBox(nullptr, FormatResString(4010, path, why), GetResString(4002), MB_OK);
            return false;
        }
        const wxString text = TextBufferToString(line);
        if (!text.empty()) {
            state.lines.push_back(CleanFileLine(text));
            state.lineNumbers.push_back(number);
        }
    }
    file.Close(line);
    return true;
}

} // namespace
} // namespace portwiz

bool ImportData(ImportDataStruct& data, wchar_t** names, int* widths, const wchar_t* file,
                ImportRowCallback callback) {
    using namespace portwiz;
    // One import at a time: the state is the library's.
    static bool running = false;
    if (running)
        return false;
    running = true;
    // Frees the import on every way out. It is declared after the test above, so a refused call
    // does not release the import that is still running.
    struct Done {
        ~Done() { running = false; }
    } done;
    ImportState& state = TheImportState();
    state.Reset();
    state.callback = callback;
    // The wizard's pages come from the language module when it holds them, else from Portwiz's own copies.
    const plat::ResourceModule* language = LanguageModuleWithImportTemplates();
    // Must be in place before the first GetResString below and last until the wizard closes.
    plat::ResourceModuleGuard resources(language ? language : &OwnResources());

    state.ignoreText = GetResString(32842);
    for (int k = 0; k < data.columnCount && names && widths; ++k) {
        state.names.push_back(names[k] ? wxString(names[k]) : wxString());
        state.widths.push_back(static_cast<uint16_t>(widths[k] & 0xFFFF));
        // Reserves two units for each unit of width: columns of 10 and 20 add up to 60.
        state.recordCapacity += 2 * state.widths.back();
    }
    state.owner = data.owner;
    state.hostVersion = ProgramMajorVersion(wxStandardPaths::Get().GetExecutablePath());
    state.firstChannel = data.firstChannelNumber;
    state.availableChannels = data.availableChannels;
    state.totalChannels = data.totalChannels;

    if (!file ? !ReadClipboard(state) : !ReadFile(state, wxString(file)))
        return false;
    return RunImportWizard(state, WizardParent(data.owner), file != nullptr);
}
