// Dialogkit, the shared dialogs of the suite, as radio modules and the other libraries use them.
#pragma once

#include "Dialogkit/DMRImport.h"
#include "Dialogkit/DStarCalc.h"
#include "Dialogkit/FindDialogs.h"
#include "Dialogkit/FontDialog.h"
#include "Dialogkit/GroupCheck.h"
#include "Dialogkit/Preferences.h"
#include "Dialogkit/Preview.h"
#include "Dialogkit/SendMail.h"
#include "Dialogkit/XHtmlTree.h"
