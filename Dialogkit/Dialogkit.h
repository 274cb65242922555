// Dialogkit, the shared dialogs of the suite, as radio modules and the other libraries use them.
#pragma once

#include "Dialogkit/FindDialogs.h"
