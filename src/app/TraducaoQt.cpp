#include "TraducaoQt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "errors/DialogTexts.h"

namespace tce {

namespace {

QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

// The kinds of entries the file dialog names in its "Tipo" column; Qt's Brazilian translation
// has no text for them. Files are named by their MIME type, which is already Portuguese.
struct TipoDeArquivo {
    const char* ingles;
    const char* portugues;
};
constexpr TipoDeArquivo TiposDeArquivo[] = {
    {"Folder", "Pasta"},
    {"Drive", "Unidade"},
    {"Shortcut", "Atalho"},
    {"Unknown", "Desconhecido"},
};

QString TipoEmPortugues(const char* ingles) {
    for (const auto& tipo : TiposDeArquivo)
        if (qstrcmp(tipo.ingles, ingles) == 0)
            return QString::fromUtf8(tipo.portugues);
    return {};
}

// The program's own texts for what Qt's translation lacks or words otherwise: the names of keys
// in shortcut texts ("Home" reads "Início") and the kinds of entries in the file dialog.
// Asked before Qt's translation.
class TextosDoPrograma : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr)
            return {};
        if (qstrcmp(context, "QShortcut") == 0) {
            const auto texto = errors::portugueseText(errors::TextGroup::KeyName, sourceText);
            return texto ? Texto(*texto) : QString();
        }
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return TipoEmPortugues(sourceText);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void InstalarTraducaoQt(QApplication& app) {
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    auto* traducao = new QTranslator(&app);
    if (traducao->load(brasil, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(traducao);
    // Installed last, so asked first.
    app.installTranslator(new TextosDoPrograma(&app));
}

} // namespace tce
