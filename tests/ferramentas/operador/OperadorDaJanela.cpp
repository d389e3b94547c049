// A Qt plugin that operates the program's window as a user would, for the tests that start the
// real program in a second process (tests/app/EncerramentoPeloSistemaTest). The test loads it into
// the program through Qt's own plugin loading (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=
// operadorincorporacao), so the program runs unchanged. It tells the test on its standard output
// where the program is, one word a line: "pronto" when the window is shown and its start has
// ended, then, when TCE_OPERADOR_ZIP names a remittance ZIP, the execution run of June for the
// first entity is started (the confirmation answered "Sim", any other question "Não") and the name
// of each file is told as the run starts it ("EMP.CSV", ...).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

constexpr const char* PrefixoArquivo = "Arquivo Atual: ";

void Avisar(const std::string& palavra) {
    std::printf("%s\n", palavra.c_str());
    std::fflush(stdout);
}

class Operador : public QObject {
public:
    Operador() {
        relogio_.setInterval(5);
        QObject::connect(&relogio_, &QTimer::timeout, this, [this] { Olhar(); });
        relogio_.start();
    }

private:
    QWidget* Janela() const {
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (janela->objectName() == "FrmIncorporacao" && janela->isVisible())
                return janela;
        return nullptr;
    }

    void Olhar() {
        QWidget* janela = Janela();
        if (janela == nullptr)
            return;
        auto* incorporar = janela->findChild<QPushButton*>("btnIncorporar");
        if (!pronto_) {
            if (!incorporar->isEnabled())
                return; // the start still works beside the window
            pronto_ = true;
            Avisar("pronto");
            if (!qEnvironmentVariableIsEmpty("TCE_OPERADOR_ZIP"))
                Incorporar(*janela);
            return;
        }
        Responder();
        ContarArquivos(*janela);
    }

    void Incorporar(QWidget& janela) {
        janela.findChild<QComboBox*>("cbMes")->setCurrentIndex(5);
        janela.findChild<QComboBox*>("cbEntidade")->setCurrentIndex(0);
        janela.findChild<QComboBox*>("cbTipoIncorporacao")->setCurrentIndex(1);
        auto* zip = janela.findChild<QLineEdit*>("edtZIP");
        zip->setText(qEnvironmentVariable("TCE_OPERADOR_ZIP"));
        QFocusEvent saida(QEvent::FocusOut); // leaving the box reads the ZIP's name
        QApplication::sendEvent(zip, &saida);
        QMetaObject::invokeMethod(janela.findChild<QPushButton*>("btnIncorporar"), &QAbstractButton::click,
                                  Qt::QueuedConnection);
    }

    static void Responder() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caixa == nullptr || !caixa->isVisible())
            return;
        const bool confirmacao = caixa->text().startsWith("Tem certeza que desejar realizar a incorporação");
        for (QAbstractButton* botao : caixa->buttons())
            if (botao->text() == (confirmacao ? "&Sim" : "&Não") || (!confirmacao && caixa->buttons().size() == 1)) {
                QMetaObject::invokeMethod(botao, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
    }

    void ContarArquivos(QWidget& janela) {
        const QString texto = janela.findChild<QLabel*>("lbInfo")->text();
        if (!texto.startsWith(PrefixoArquivo))
            return;
        const qsizetype inicio = QString(PrefixoArquivo).size();
        const QString arquivo = texto.mid(inicio, texto.indexOf(" - ", inicio) - inicio);
        if (arquivo == arquivo_)
            return;
        arquivo_ = arquivo;
        Avisar(arquivo_.toStdString());
    }

    QTimer relogio_;
    bool pronto_ = false;
    QString arquivo_;
};

class PluginDoOperador : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "operador.json")
public:
    QObject* create(const QString&, const QString&) override { return new Operador; }
};

} // namespace

#include "OperadorDaJanela.moc"
