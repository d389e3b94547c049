#include "TraducaoQt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "errors/DialogTexts.h"

namespace tce {

namespace {

// The program's own names of keys in shortcut texts ("Home" reads "Início"), asked before
// Qt's translation, which lacks some of them.
class NomesDeTeclas : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr || qstrcmp(context, "QShortcut") != 0)
            return {};
        const auto texto = errors::portugueseText(errors::TextGroup::KeyName, sourceText);
        return texto ? QString::fromUtf8(texto->data(), static_cast<qsizetype>(texto->size())) : QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void InstalarTraducaoQt(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* traducao = new QTranslator(&app);
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(traducao);
    // Installed last, so asked first.
    app.installTranslator(new NomesDeTeclas(&app));
}

} // namespace tce
