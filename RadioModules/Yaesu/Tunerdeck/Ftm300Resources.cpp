#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"

#include <string_view>

namespace tunerdeck {

namespace {

// Dialog templates, named by their ids; controls by their control ids, standard buttons by stock ids.
constexpr std::string_view kXrc = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="109">
    <title>Data Transfer (Write File)</title>
    <style>wxDEFAULT_DIALOG_STYLE</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP</flag>
        <border>12</border>
        <object class="wxStaticText">
          <label>You are not saving the file to an SD card. While this is allowed, you will not be able to transfer this file to the radio with out first saving the file to the location and with the specific name that the radio requires. </label>
          <wrap>420</wrap>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP</flag>
        <border>12</border>
        <object class="wxStaticText">
          <label>For the radio to use this file, it must be on a micro SD card in the \\FTM300D\\backup\\clone directory and be named CLNFTM300D.dat.  The filename and directory are specific to the radio data transfer function.  No other will work.</label>
          <wrap>420</wrap>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP</flag>
        <border>12</border>
        <object class="wxStaticText">
          <label>If you choose the SD card instead, the program creates the folders on the card and gives the file its default name.</label>
          <wrap>420</wrap>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALIGN_RIGHT|wxALL</flag>
        <border>12</border>
        <object class="wxButton" name="wxID_OK">
          <label>OK</label>
          <default>1</default>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="111">
    <title>Callsign Required</title>
    <style>wxDEFAULT_DIALOG_STYLE</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP</flag>
        <border>12</border>
        <object class="wxStaticText">
          <label>Callsign required by radio.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP</flag>
        <border>12</border>
        <object class="wxStaticText">
          <label>Enter your Callsign:</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxTOP|wxEXPAND</flag>
        <border>12</border>
        <object class="wxTextCtrl" name="1086">
          <size>160,-1</size>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALIGN_RIGHT|wxALL</flag>
        <border>12</border>
        <object class="wxBoxSizer">
          <orient>wxHORIZONTAL</orient>
          <object class="sizeritem">
            <flag>wxRIGHT</flag>
            <border>8</border>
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
</resource>
)";

} // namespace

const plat::ResourceModule& Ftm300ModuleResources() {
    // Never destroyed: the toolkit's resources must not be torn down after the toolkit at exit.
    static const plat::ResourceModule* module = [] {
        auto* made = new plat::ResourceModule("FTM300_V5");
        wxString error;
        if (!made->AddXrc(kXrc, &error))
            wxLogError("FTM300_V5 resources: %s", error);
        return made;
    }();
    return *module;
}

} // namespace tunerdeck
