// The one loaded translation of the application.
#include "vcl/translate.h"

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace vcl {

namespace {
// Keeps one translator for the whole program, from which lookups fall back to the source text. The
// function static is made on first use, so a lookup may come before any load.
std::unique_ptr<QTranslator>& Loaded() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}
}  // namespace

bool LoadTranslation(const QString& directory, const QString& name) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale::system(), name, QStringLiteral("_"), directory)) return false;
  // Reached only after a successful load, so a failed one keeps the earlier translation; this
  // destroys the old translator and ends pointers to it.
  Loaded() = std::move(translator);
  return true;
}

QString Translate(const char* context, const char* text) {
  if (const QTranslator* translator = Loaded().get()) {
    QString translated = translator->translate(context, text);
    if (!translated.isEmpty()) return translated;
  }
  return QString::fromUtf8(text);
}

QTranslator* LoadedTranslation() { return Loaded().get(); }

}  // namespace vcl
