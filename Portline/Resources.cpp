#include "Portline/Resources.h"

#include <wx/app.h>
#include <wx/window.h>

#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace portline {
namespace {

// The transfer dialog (11000), the start prompt (11001) and the instruction prompt (11002), whose list
// (11005) the prompt makes in place of the panel that holds its place; the USB device choice (11004); the
// Icom clone dialogs' read (1002) and write (1003) templates.
constexpr const char kTemplates[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="11000">
    <title>Transfer</title>
    <style>wxCAPTION</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxGauge" name="11000">
          <range>100</range>
          <size>300,-1</size>
          <style>wxGA_HORIZONTAL|wxGA_SMOOTH</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="11006">
          <label>0</label>
          <style>wxALIGN_RIGHT|wxST_NO_AUTORESIZE</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxALIGN_CENTER_HORIZONTAL</flag>
        <border>10</border>
        <object class="wxButton" name="wxID_CANCEL">
          <label>Cancel</label>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="11001">
    <title>Get Data From Radio</title>
    <style>wxCAPTION|wxSTAY_ON_TOP</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="11001">
          <style>wxALIGN_CENTER_HORIZONTAL</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="11007">
          <style>wxALIGN_LEFT</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxALIGN_CENTER_HORIZONTAL</flag>
        <border>10</border>
        <object class="wxButton" name="wxID_CANCEL">
          <label>Cancel</label>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="11002">
    <title>Get Data From Radio</title>
    <style>wxCAPTION|wxSYSTEM_MENU|wxCLOSE_BOX</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <option>1</option>
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxPanel" name="11005">
          <size>460,120</size>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxALIGN_CENTER_HORIZONTAL</flag>
        <border>10</border>
        <object class="wxBoxSizer">
          <orient>wxHORIZONTAL</orient>
          <object class="sizeritem">
            <flag>wxRIGHT</flag>
            <border>10</border>
            <object class="wxButton" name="wxID_OK">
              <label>OK</label>
              <default>1</default>
            </object>
          </object>
          <object class="sizeritem">
            <object class="wxButton" name="wxID_CANCEL">
              <label>Cancel</label>
            </object>
          </object>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="1002">
    <title>Get data from</title>
    <style>wxCAPTION|wxSYSTEM_MENU|wxCLOSE_BOX</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>1: Turn the radio off.</label>
          <size>380,-1</size>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="1008">
          <label>2: Insert the cloning cable into the Ear/Speaker jack.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="1009">
          <label>3: Turn the radio on.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>4: Click OK to receive data from the radio.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxGauge" name="1001">
          <range>100</range>
          <style>wxGA_HORIZONTAL|wxGA_SMOOTH</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxALIGN_CENTER_HORIZONTAL</flag>
        <border>10</border>
        <object class="wxBoxSizer">
          <orient>wxHORIZONTAL</orient>
          <object class="sizeritem">
            <flag>wxRIGHT</flag>
            <border>10</border>
            <object class="wxButton" name="wxID_OK">
              <label>OK</label>
              <default>1</default>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxRIGHT</flag>
            <border>10</border>
            <object class="wxButton" name="wxID_CANCEL">
              <label>Cancel</label>
            </object>
          </object>
          <object class="sizeritem">
            <object class="wxButton" name="1000">
              <label>Help</label>
            </object>
          </object>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="1003">
    <title>Send data to</title>
    <style>wxCAPTION|wxSYSTEM_MENU|wxCLOSE_BOX</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>1: Turn the radio off.</label>
          <size>380,-1</size>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="1008">
          <label>2: Insert the cloning cable into the Ear/Speaker jack.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText" name="1009">
          <label>3: Turn the radio on.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>4: Click OK to send data to the radio.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxGauge" name="1001">
          <range>100</range>
          <style>wxGA_HORIZONTAL|wxGA_SMOOTH</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxALIGN_CENTER_HORIZONTAL</flag>
        <border>10</border>
        <object class="wxBoxSizer">
          <orient>wxHORIZONTAL</orient>
          <object class="sizeritem">
            <flag>wxRIGHT</flag>
            <border>10</border>
            <object class="wxButton" name="wxID_OK">
              <label>OK</label>
              <default>1</default>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxRIGHT</flag>
            <border>10</border>
            <object class="wxButton" name="wxID_CANCEL">
              <label>Cancel</label>
            </object>
          </object>
          <object class="sizeritem">
            <object class="wxButton" name="1000">
              <label>Help</label>
            </object>
          </object>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="11004">
    <title>Multiple USB  Connections</title>
    <style>wxCAPTION|wxSYSTEM_MENU|wxCLOSE_BOX</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>Multiple matching USB connections were found that match the connection needed for this radio.</label>
          <wrap>460</wrap>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>Select the one you want to use from the list below:</label>
        </object>
      </object>
      <object class="sizeritem">
        <option>1</option>
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>10</border>
        <object class="wxListBox" name="11008">
          <size>-1,80</size>
          <style>wxLB_SINGLE|wxLB_ALWAYS_SB</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxALIGN_CENTER_HORIZONTAL</flag>
        <border>10</border>
        <object class="wxButton" name="wxID_OK">
          <label>OK</label>
          <default>1</default>
        </object>
      </object>
    </object>
  </object>
</resource>
)";

} // namespace

const plat::ResourceModule& OwnResources() {
    static const plat::ResourceModule* module = [] {
        auto* made = new plat::ResourceModule("Portline");
        made->AddXrc(kTemplates);
        return made;
    }();
    return *module;
}

const plat::ResourceModule* DialogModule(UINT id) {
    HINSTANCE language = nullptr;
    if (wxTheApp) {
        if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp->GetTopWindow()))
            language =
                reinterpret_cast<HINSTANCE>(::SendMessage(main->GetSafeHwnd(), UM_GET_LANGUAGE_MODULE, 0, 0));
    }
    if (!language)
        language = GetLangResInst();
    if (language && language->HasDialog(id))
        return language;
    return &OwnResources();
}

} // namespace portline
