#pragma once
#include <QLoggingCategory>

// The audio library's one logging category, "tk.audio".
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
