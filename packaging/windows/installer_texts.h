// The Windows installer's own texts (NSIS.template.in), written here only so that lupdate keeps
// them in translations/vebra_ru.ts beside the program's: the Windows build reads their
// translations from there (installer-texts.cmake). Never compiled.
#include <QtGlobal>

namespace installer_texts {
const char* const kTexts[] = {
    // The Start menu entry's description: "Vebra: " and the project's description.
    QT_TRANSLATE_NOOP("Installer", "Vebra: Animated 8255 PPI handshake teaching aid"),
    // $INSTDIR is the installation folder; Retry is the button of the installer's message.
    QT_TRANSLATE_NOOP("Installer", "Vebra is running from $INSTDIR. Close it, then choose Retry."),
    QT_TRANSLATE_NOOP("Installer", "Installing Vebra for all users needs administrator rights."),
};
}  // namespace installer_texts
