// The settings window: the modal, tabbed dialog in which the user edits the radio's menu settings (the
// radio settings record), and the setting files (".rsf") that keep them. CSettings is the general window
// (tabs, menus, title, pages, apply and close, setting files); CRadioSettings is the FTM-300's, with its
// pages, its radio name and its model identifier.
//
// In setting-file mode ("UseSettingFiles" 1 or missing) the window edits setting files and never the
// document; the document applies its current setting file to what it sends. Otherwise the window edits a
// copy of the document's record and writes it back on "Apply changes and close".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "Platform/Types.h"
#include "Platform/Window.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"

class CScreens;
class wxMenu;
class wxNotebook;
class wxBookCtrlEvent;
class wxSizer;

inline constexpr UINT kSettingsWindowTemplate = 131;
inline constexpr UINT kSettingFileMenu = 132;
inline constexpr UINT kDocumentModeMenu = 138;
inline constexpr int kSettingFileHeaderSize = 61;
inline constexpr int kSettingFileSize = kSettingFileHeaderSize + tunerdeck::kRadioSettingsSize; // 61,977

class CSettings : public wxDialog, public plat::MessageTarget {
public:
    explicit CSettings(wxWindow* parent = nullptr);
    ~CSettings() override;

    // The radio view's window: every question of the window goes to it.
    void SetOwnerView(HWND view) { m_hOwnerView = view; }
    bool IsModified() const { return m_bModified; }
    // Runs the window from the module's template: IDOK (1) or IDCANCEL (2).
    virtual int DoModal();

    // ---- The window's operations, in the order of its table
    // Applies a setting file (by the document's settings-source name) to a document data block.
    virtual void ApplySettingFile(BYTE* documentData, const wxString& name);
    virtual void SetDocumentData(BYTE* documentData);
    // Fills the header and record for a settings-source name ("NewFile", "ReadRadio" or a file name).
    virtual void LoadSettingFile(const wxString& name);
    virtual void SetSettingFileName(const wxString& name) { m_strRequestedFile = name; }
    virtual wxString GetSettingFileName() const { return m_strRequestedFile; }
    virtual bool IsValidFileSize(DWORD size) const { return size == kSettingFileSize; }
    virtual wxString GetSettingDirValueName() const { return "SettingDir"; }
    virtual wxString GetCurrentFileValueName() const { return "Current Setting File"; }
    virtual void UpdateTitle();
    virtual void CollectPages();
    virtual void DistributePages();
    // Copies the transferable part between the window's record and a document data block; true when that
    // changed a byte of the destination.
    virtual bool CopySettings(BYTE* destination, const BYTE* source, bool fromDocument) = 0;
    virtual void CreatePages();
    // Reads and checks one setting file into a file image of kSettingFileSize bytes.
    virtual bool ReadSettingFile(BYTE* fileImage, const wxString& path);
    virtual int GetFileVersion() const { return 5; }
    // The window's record becomes a new, untitled setting from the document.
    virtual void ResetFromDocument();
    virtual std::string GetRadioName() const { return m_szRadioName; }
    virtual std::string GetModelId() const { return "AH071"; }
    virtual bool CanClose() { return QueryClose(); }

    // ---- Commands
    void NewSettingFile();
    void OpenSettingFile();
    // True when the file was written.
    bool SaveSettingFile();
    bool SaveSettingFileAs();
    // Collects the pages and, when the record changed, asks whether to save (apply) it before closing; false
    // on Cancel, and when Yes saved nothing (the file dialog cancelled, the file not written).
    bool QueryClose();
    void BuildSettingFileHeader();
    // Runs one command of the window by its number.
    void OnCommand(UINT command);

    // "Software\Vantrel V5\<module section>\Settings", the key of the module's own settings.
    static wxString ModuleSettingsKey();

    // ---- State, for the window's callers and tests
    bool IsSettingFileMode() const { return m_bSettingFileMode; }
    bool IsUntitled() const { return m_bUntitled; }
    bool IsFileLoaded() const { return m_bFileLoaded; }
    const wxString& GetCurrentFileName() const { return m_strCurrentFile; }
    const wxString& GetCurrentPath() const { return m_strCurrentPath; }
    const wxString& GetSettingFolder() const { return m_strSettingDir; }
    const BYTE* GetFileImage() const { return m_FileImage.data(); }
    BYTE* GetRecord() { return m_FileImage.data() + kSettingFileHeaderSize; }
    wxNotebook* GetTabs() const { return m_pTabs; }
    const std::vector<CScreens*>& GetPages() const { return m_Pages; }
    // The window's menus: their titles and the menus themselves, in order.
    std::vector<wxString> GetMenuTitles() const;
    wxMenu* FindMenu(const wxString& title) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Adds a tab with its page, in tab order.
    void AddPage(CScreens* page, const wxString& title);
    // The setting folder the view answers (its "SettingDir" or the document's folder).
    wxString AskSettingFolder() const;
    // A file error, only once the window is shown.
    void ShowFileError(const wxString& text);

    BYTE* m_pDocumentData = nullptr;
    bool m_bShowMessages = false;
    bool m_bModified = false;
    bool m_bFileLoaded = false;
    bool m_bUntitled = true;

private:
    bool SetUpWindow();
    // Ends the window with IDOK or IDCANCEL (also when it is not running modally).
    void EndDialog(int result);
    void BuildMenus();
    void FillTabItems(wxMenu& tabs);
    void SelectTab(int index);
    void ApplyAndClose();
    // "&Contents...": the settings topic of the owner's help book, or its context 150 for versions x.0.
    void OnHelpContents();
    // A text the owner view copies into a buffer of 260 characters.
    wxString AskOwnerText(UINT message) const;
    // Saves the setting file, or applies the record and closes in document mode outside an external command;
    // false when nothing was saved.
    bool Save();
    void Exit();
    // Esc: closes without applying; with changes pending it first asks as the close box does.
    void Escape();
    // "Save settings before closing?" or "Apply settings before closing?".
    wxString ClosingQuestion() const;
    // "Save changes to <current file>?": before New or Open put other settings in the window's place.
    wxString ReplacingQuestion() const;
    // Asks the question with Yes, No and Cancel: IDYES, IDNO or IDCANCEL.
    int Ask(const wxString& question);
    // Collects the pages and, when the record changed since it was loaded or saved, asks the question with
    // Yes, No and Cancel; Yes saves. True when the user's changes are safe to leave: nothing changed, No, or
    // saved.
    bool KeepChanges(const wxString& question);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    CScreens* CurrentPage() const;
    // Stores the folder and name of a chosen file as the setting folder and current setting file.
    void WriteSettingValue(const wxString& name, const wxString& value);
    // Writes the whole file image; false after the message.
    bool WriteFileImage(const wxString& path);

    bool m_bSettingFileMode = true;
    bool m_bExternalCommand = false;
    std::string m_szRadioName = "Yaesu FTM-300";
    wxString m_strCurrentFile;
    wxString m_strRequestedFile;
    wxString m_strCurrentPath;
    wxString m_strSettingDir;
    wxString m_strTitleSubject;
    wxString m_strModuleKey;
    wxString m_strSubKey = "Settings";
    std::array<BYTE, kSettingFileSize> m_FileImage{};
    std::vector<CScreens*> m_Pages;
    std::vector<wxString> m_PageTitles;
    HWND m_hOwnerView = nullptr;
    wxNotebook* m_pTabs = nullptr;
    std::vector<std::pair<wxString, std::unique_ptr<wxMenu>>> m_Menus;
    bool m_bFirstFocusDone = false;
};

// The FTM-300 window: its six tabs (Common 1, Common 2, DTMF / Internet, APRS, APRS Beacon, GM Settings).
class CRadioSettings : public CSettings {
public:
    CRadioSettings();
    ~CRadioSettings() override;

    int DoModal() override;
    void ApplySettingFile(BYTE* documentData, const wxString& name) override;
    void SetDocumentData(BYTE* documentData) override;
    bool CopySettings(BYTE* destination, const BYTE* source, bool fromDocument) override;
    void CreatePages() override;

    // The transferable part of the record: [offset, offset + length) ranges a setting file carries.
    struct Range {
        int offset;
        int length;
    };
    static const std::array<Range, 7>& TransferableRanges();

private:
    // Pages whose windows were never made stay owned here; once made, their tab control owns them.
    std::vector<std::unique_ptr<CScreens>> m_UnmadePages;
    std::array<BYTE, 5> m_SavedModelId{};
};

namespace tunerdeck {

// The pages of the FTM-300 window in tab order, each with its tab title. The APRS pages take their places
// among them.
struct SettingsPageEntry {
    std::unique_ptr<CScreens> page;
    wxString title;
};
std::vector<SettingsPageEntry> MakeFtm300SettingsPages();

} // namespace tunerdeck
