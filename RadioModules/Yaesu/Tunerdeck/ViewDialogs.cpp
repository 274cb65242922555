#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"

#include <dlfcn.h>

#include "Platform/MessageBox.h"
#include "Sheetbase/SuiteLibrary.h"

namespace tunerdeck {

namespace {

// An entry point of a suite library, bound on first use. A library that is missing is the suite's library
// binding's to report; an entry it lacks is reported here, and the command does nothing.
template <class Entry> Entry Bind(const char* library, const char* name) {
    void* handle = DelayLoadNotifyHook(library);
    auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, name)) : nullptr;
    if (!entry)
        MessageBox(nullptr, wxString::Format("Function %s was not found in %s", name, library), "Error",
                   MB_OK | MB_ICONERROR);
    return entry;
}

// Each entry's type is taken from the header that exports it, so that a changed export fails to compile here.
ViewDialogs LibraryDialogs() {
    ViewDialogs d;
    d.find = [](HWND owner, wchar_t** names, int count) {
        if (auto run = Bind<decltype(&RunFindDialog)>("Dialogkit.so", "RunFindDialog"))
            run(owner, names, count);
    };
    d.gotoChannel = [](int first, int last, HWND owner) {
        if (auto run = Bind<decltype(&RunGotoChannelDialog)>("Dialogkit.so", "RunGotoChannelDialog"))
            run(first, last, owner);
    };
    d.preview = [](HWND owner) {
        if (auto run = Bind<decltype(&RunPreviewDialog)>("Dialogkit.so", "RunPreviewDialog"))
            run(owner);
    };
    d.preferences = [](HWND owner, ColumnToHideData* columns) {
        if (auto run = Bind<decltype(&RunPreferenceDlg)>("Dialogkit.so", "RunPreferenceDlg"))
            run(owner, columns);
    };
    d.sort = [](HWND owner, SortOptions& options) {
        auto run = Bind<decltype(&::Sort)>("Portwiz.so", "Sort");
        return run ? run(owner, options) : false;
    };
    d.importData = [](ImportDataStruct& data, wchar_t** names, int* widths, const wchar_t* file,
                      ImportRowCallback callback) {
        auto run = Bind<decltype(&::ImportData)>("Portwiz.so", "ImportData");
        return run ? run(data, names, widths, file, callback) : false;
    };
    return d;
}

ViewDialogs& Current() {
    static ViewDialogs dialogs = LibraryDialogs();
    return dialogs;
}

} // namespace

const ViewDialogs& GetViewDialogs() {
    return Current();
}

ViewDialogs SetViewDialogs(const ViewDialogs& dialogs) {
    ViewDialogs previous = Current();
    ViewDialogs& now = Current();
    if (dialogs.find)
        now.find = dialogs.find;
    if (dialogs.gotoChannel)
        now.gotoChannel = dialogs.gotoChannel;
    if (dialogs.preview)
        now.preview = dialogs.preview;
    if (dialogs.preferences)
        now.preferences = dialogs.preferences;
    if (dialogs.sort)
        now.sort = dialogs.sort;
    if (dialogs.importData)
        now.importData = dialogs.importData;
    return previous;
}

} // namespace tunerdeck
