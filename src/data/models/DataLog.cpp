/*
 * Defines the logging category that the models' warnings go to.
 */
#include "data/models/DataLog.h"

Q_LOGGING_CATEGORY(tkData, "tk.data")
