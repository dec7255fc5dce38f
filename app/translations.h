// Qt's own texts (the font and colour dialogs, message box buttons) in
// Japanese whatever the system locale, since the whole interface is.
#pragma once

class QCoreApplication;
class QTranslator;

// Loads Qt's Japanese catalogue when it is installed; the translator (owned
// by app) when loaded, else null.
QTranslator *installJapaneseTranslations(QCoreApplication *app);
