#include "Listmill/DirectoryDialogs.h"

#include <string_view>

#include <wx/log.h>

namespace {

// Controls are named by their ids; the group boxes of the RFinder search carry ids 1051 and 1052, their
// check boxes are made by the dialog.
constexpr std::string_view kTemplates = R"xrc(
<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="1007">
    <title>Select Location</title>
    <style>wxDEFAULT_DIALOG_STYLE</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <option>1</option>
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxListBox" name="1040">
          <size>340,220</size>
          <style>wxLB_SINGLE|wxLB_HSCROLL</style>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALIGN_RIGHT|wxLEFT|wxRIGHT|wxBOTTOM</flag>
        <border>10</border>
        <object class="wxStdDialogButtonSizer">
          <object class="button">
            <object class="wxButton" name="wxID_OK">
              <label>OK</label>
              <default>1</default>
            </object>
          </object>
          <object class="button">
            <object class="wxButton" name="wxID_CANCEL">
              <label>Cancel</label>
            </object>
          </object>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="1018">
    <title>RepeaterBook Search</title>
    <style>wxDEFAULT_DIALOG_STYLE</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxFlexGridSizer">
          <cols>2</cols>
          <vgap>6</vgap>
          <hgap>6</hgap>
          <growablecols>1</growablecols>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxStaticText" name="1013">
              <label>Location</label>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxEXPAND</flag>
            <object class="wxTextCtrl" name="1015">
              <size>320,-1</size>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxStaticText" name="1020">
              <label>Radius</label>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxBoxSizer">
              <orient>wxHORIZONTAL</orient>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxTextCtrl" name="1016">
                  <size>80,-1</size>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxLEFT|wxALIGN_CENTER_VERTICAL</flag>
                <border>6</border>
                <object class="wxChoice" name="1068">
                  <content>
                    <item>miles</item>
                    <item>km</item>
                  </content>
                </object>
              </object>
            </object>
          </object>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticBoxSizer">
          <label>Select Bands</label>
          <orient>wxVERTICAL</orient>
          <object class="sizeritem">
            <flag>wxALL</flag>
            <border>6</border>
            <object class="wxFlexGridSizer">
              <cols>4</cols>
              <vgap>6</vgap>
              <hgap>6</hgap>
              <growablecols/>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1044">
                  <label>All Bands</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1035">
                  <label>10 meter</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1045">
                  <label>6 meter</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1046">
                  <label>2 meter</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1047">
                  <label>1.25 meter</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1048">
                  <label>70 cm</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1049">
                  <label>33 cm</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxCheckBox" name="1050">
                  <label>23 cm</label>
                </object>
              </object>
            </object>
          </object>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL</flag>
        <border>10</border>
        <object class="wxStaticText">
          <label>Searches the RepeaterBook online directory around the place.</label>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALIGN_RIGHT|wxLEFT|wxRIGHT|wxBOTTOM</flag>
        <border>10</border>
        <object class="wxStdDialogButtonSizer">
          <object class="button">
            <object class="wxButton" name="wxID_OK">
              <label>OK</label>
              <default>1</default>
            </object>
          </object>
          <object class="button">
            <object class="wxButton" name="wxID_CANCEL">
              <label>Cancel</label>
            </object>
          </object>
        </object>
      </object>
    </object>
  </object>
  <object class="wxDialog" name="1011">
    <title>RFinder Web Search</title>
    <style>wxDEFAULT_DIALOG_STYLE</style>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <flag>wxALL</flag>
        <border>10</border>
        <object class="wxBoxSizer">
          <orient>wxHORIZONTAL</orient>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxStaticText" name="1026">
              <label>Not registered for the RFinder Service? </label>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxHyperlinkCtrl" name="1038">
                <label>Click here</label>
                <style>wxHL_ALIGN_LEFT|wxNO_BORDER</style>
              </object>
          </object>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxEXPAND</flag>
        <border>10</border>
        <object class="wxFlexGridSizer">
          <cols>2</cols>
          <vgap>6</vgap>
          <hgap>6</hgap>
          <growablecols>1</growablecols>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxStaticText" name="1003">
              <label>User EMail</label>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxEXPAND</flag>
            <object class="wxTextCtrl" name="1005">
              <size>300,-1</size>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxALIGN_CENTER_VERTICAL</flag>
            <object class="wxStaticText" name="1008">
              <label>Password</label>
            </object>
          </object>
          <object class="sizeritem">
            <flag>wxEXPAND</flag>
            <object class="wxTextCtrl" name="1010">
              <size>300,-1</size>
              <style>wxTE_PASSWORD</style>
            </object>
          </object>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALL|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticBoxSizer" name="1051">
          <label>Location</label>
          <orient>wxVERTICAL</orient>
          <object class="sizeritem">
            <flag>wxALL|wxEXPAND</flag>
            <border>6</border>
            <object class="wxFlexGridSizer">
              <cols>2</cols>
              <vgap>6</vgap>
              <hgap>6</hgap>
              <growablecols>1</growablecols>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText" name="1013">
                  <label>Location</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxEXPAND</flag>
                <object class="wxTextCtrl" name="1015">
                  <size>360,-1</size>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText" name="1020">
                  <label>Radius (mile)</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxTextCtrl" name="1016">
                  <size>80,-1</size>
                </object>
              </object>
            </object>
          </object>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxLEFT|wxRIGHT|wxEXPAND</flag>
        <border>10</border>
        <object class="wxStaticBoxSizer" name="1052">
          <label>Route</label>
          <orient>wxVERTICAL</orient>
          <object class="sizeritem">
            <flag>wxALL|wxEXPAND</flag>
            <border>6</border>
            <object class="wxFlexGridSizer">
              <cols>2</cols>
              <vgap>6</vgap>
              <hgap>6</hgap>
              <growablecols>1</growablecols>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText">
                  <label>Start</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxEXPAND</flag>
                <object class="wxTextCtrl" name="1054">
                  <size>360,-1</size>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText">
                  <label>End</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxEXPAND</flag>
                <object class="wxTextCtrl" name="1055">
                  <size>360,-1</size>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText">
                  <label>Waypoints</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxEXPAND</flag>
                <object class="wxTextCtrl" name="1057">
                  <size>360,-1</size>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText">
                  <label/>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxEXPAND</flag>
                <object class="wxBoxSizer">
                  <orient>wxHORIZONTAL</orient>
                  <object class="sizeritem">
                    <option>1</option>
                    <flag>wxEXPAND</flag>
                    <object class="wxListBox" name="1061">
                      <size>240,120</size>
                      <style>wxLB_SINGLE</style>
                    </object>
                  </object>
                  <object class="sizeritem">
                    <flag>wxLEFT</flag>
                    <border>6</border>
                    <object class="wxBoxSizer">
                      <orient>wxVERTICAL</orient>
                      <object class="sizeritem">
                        <flag>wxEXPAND|wxBOTTOM</flag>
                        <border>3</border>
                        <object class="wxButton" name="1058">
                          <label>Add</label>
                        </object>
                      </object>
                      <object class="sizeritem">
                        <flag>wxEXPAND|wxBOTTOM</flag>
                        <border>3</border>
                        <object class="wxButton" name="1059">
                          <label>Remove</label>
                        </object>
                      </object>
                      <object class="sizeritem">
                        <flag>wxEXPAND|wxBOTTOM</flag>
                        <border>3</border>
                        <object class="wxButton" name="1060">
                          <label>Remove All</label>
                        </object>
                      </object>
                      <object class="sizeritem">
                        <flag>wxEXPAND|wxBOTTOM</flag>
                        <border>3</border>
                        <object class="wxButton" name="1062">
                          <label>Move Up</label>
                        </object>
                      </object>
                      <object class="sizeritem">
                        <flag>wxEXPAND|wxBOTTOM</flag>
                        <border>3</border>
                        <object class="wxButton" name="1064">
                          <label>Move Down</label>
                        </object>
                      </object>
                    </object>
                  </object>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxStaticText">
                  <label>Route Width</label>
                </object>
              </object>
              <object class="sizeritem">
                <flag>wxALIGN_CENTER_VERTICAL</flag>
                <object class="wxBoxSizer">
                  <orient>wxHORIZONTAL</orient>
                  <object class="sizeritem">
                    <flag>wxALIGN_CENTER_VERTICAL</flag>
                    <object class="wxTextCtrl" name="1065">
                      <size>60,-1</size>
                      <style>wxTE_READONLY|wxTE_RIGHT</style>
                    </object>
                  </object>
                  <object class="sizeritem">
                    <flag>wxALIGN_CENTER_VERTICAL</flag>
                    <object class="wxSpinButton" name="1066">
                      <style>wxSP_VERTICAL|wxSP_ARROW_KEYS</style>
                    </object>
                  </object>
                  <object class="sizeritem">
                    <flag>wxLEFT|wxALIGN_CENTER_VERTICAL</flag>
                    <border>20</border>
                    <object class="wxButton" name="1067">
                      <label>Map Route</label>
                    </object>
                  </object>
                </object>
              </object>
            </object>
          </object>
        </object>
      </object>
      <object class="sizeritem">
        <flag>wxALIGN_RIGHT|wxLEFT|wxRIGHT|wxBOTTOM</flag>
        <border>10</border>
        <object class="wxStdDialogButtonSizer">
          <object class="button">
            <object class="wxButton" name="wxID_OK">
              <label>OK</label>
              <default>1</default>
            </object>
          </object>
          <object class="button">
            <object class="wxButton" name="wxID_CANCEL">
              <label>Cancel</label>
            </object>
          </object>
        </object>
      </object>
    </object>
  </object>
</resource>
)xrc";

} // namespace

namespace listmill {

const plat::ResourceModule& DirectoryDialogs() {
    // Parsed once and kept for the process.
    static const plat::ResourceModule* module = [] {
        auto* made = new plat::ResourceModule("ListmillDirectories");
        wxString error;
        if (!made->AddXrc(kTemplates.substr(1), &error))
            wxLogDebug("Listmill templates: %s", error);
        return made;
    }();
    return *module;
}

} // namespace listmill
