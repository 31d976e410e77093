/*
 * Defines the logging category that the update code's warnings go to.
 */
#include "firmware/legacy/LegacyLog.h"

Q_LOGGING_CATEGORY(lcFirmUpdate, "tk.firmware.legacy")
