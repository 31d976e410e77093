#pragma once
// The application library's logging category.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(tkApp)
