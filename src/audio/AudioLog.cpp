/*
 * Defines the logging category that the audio sources write their warnings to.
 */
#include "audio/AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "tk.audio")
