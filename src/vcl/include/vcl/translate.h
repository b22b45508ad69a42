// The application's texts in the user's language, from Qt translation files (.qm).
#pragma once

#include <QString>

class QTranslator;

namespace vcl {

// Loads `name`_<language>.qm from `directory` for the first of the system's user interface
// languages that has one (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), in place of any loaded before.
// Returns whether one was found; with none, every text stays as the program wrote it.
bool LoadTranslation(const QString& directory, const QString& name);

// `text` of the translation context `context` in the loaded translation, or as written where it
// has none. Works before the application object exists.
QString Translate(const char* context, const char* text);

// The loaded translation, or nullptr.
QTranslator* LoadedTranslation();

}  // namespace vcl
