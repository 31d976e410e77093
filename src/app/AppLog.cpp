/*
 * Defines the tkApp category once; a second definition would not link.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(tkApp, "tk.app")
