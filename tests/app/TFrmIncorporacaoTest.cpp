#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <deque>
#include <future>
#include <functional>
#include <memory>

#include "app/DMIcones.h"
#include "app/FilaDaJanelaQt.h"
#include "app/InterfaceUsuarioQt.h"
#include "app/RotuloElidido.h"
#include "app/TFrmIncorporacao.h"
#include "db/Attachment.h"
#include "engine/AmbienteDoPrograma.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/RotinasIncorporacao.h"
#include "engine/janela/InterfaceEntreThreads.h"
#include "generator/GeradorBalancete.h"
#include "import/DMIncorporacaoAno.h"

namespace tce::test {

// The window's own progress controls and cursor, with the dialogs answered by the test, which
// notes the window's cursor while each is open.
class InterfaceDeTeste : public InterfaceUsuarioQt {
public:
    std::vector<std::string> mensagens;
    std::vector<Qt::CursorShape> cursores;
    std::deque<bool> respostas;
    QPointer<QWidget> janela;

protected:
    void mostrarMensagem(const std::string& text, TipoIconeMsg) override { anotar(text); }
    bool perguntarSimNao(const std::string& text, TipoIconeMsg) override { return responder(text); }
    bool perguntarSimNaoComTitulo(const std::string&, const std::string& text) override { return responder(text); }

private:
    void anotar(const std::string& text) {
        mensagens.push_back(text);
        cursores.push_back(janela ? janela->cursor().shape() : Qt::BlankCursor);
    }
    bool responder(const std::string& text) {
        anotar(text);
        if (respostas.empty())
            return false;
        const bool resposta = respostas.front();
        respostas.pop_front();
        return resposta;
    }
};

class RotinasDeTeste : public RotinasIncorporacao {
public:
    std::function<void()> durante;
    std::function<void()> duranteVerificacao;
    int incorporacoes = 0;
    std::optional<int> MesPosteriorIncorporado(int, int) override {
        if (duranteVerificacao) duranteVerificacao();
        return std::nullopt;
    }
    ResultadoIncorporacao Incorporar(const ParametrosIncorporacao&) override {
        ++incorporacoes;
        if (durante) durante();
        return ResultadoIncorporacao::Concluida;
    }
    void desincorporacao(int, int, const std::string&) override {}
    void RATEIO_GERAL(const std::string&, const std::string&) override {}
};

// The pointer Qt shows over `controle`: the cursor of the nearest of it and its parents that sets
// one, or the arrow when that one is disabled (Qt clears the pointer over a disabled control).
Qt::CursorShape CursorMostrado(QWidget* controle) {
    for (QWidget* w = controle; w != nullptr; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_SetCursor) || w->isWindow())
            return w->isEnabled() ? w->cursor().shape() : Qt::ArrowCursor;
    return Qt::ArrowCursor;
}

// Released however the test ends, so that the work beside the window and the window can go.
struct Libera {
    std::promise<void>& p;
    ~Libera() {
        try {
            p.set_value();
        } catch (const std::future_error&) {
        }
    }
};

class TFrmIncorporacaoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteDoPrograma> ambiente;
    std::unique_ptr<InterfaceDeTeste> ui;
    FilaDaJanelaQt fila;
    std::unique_ptr<InterfaceEntreThreads> interfaceDoMotor;
    std::unique_ptr<DMBaseDados> base;
    std::unique_ptr<DMIncorporacao> dm;
    std::unique_ptr<ModulosAno> modulos;
    std::unique_ptr<DMIcones> icones;
    std::unique_ptr<RotinasDeTeste> rotinas;
    std::unique_ptr<TFrmIncorporacao> janela;

    // A June 2019 remittance ZIP with a small trial balance.
    std::filesystem::path remessa() {
        const auto pasta = ambiente->raiz() / "remessas";
        std::filesystem::create_directories(pasta);
        return remessaBalancete(pasta, 6, 2019, balanceteDeTamanho(3, 2019));
    }

    // Clicks `botao`, which opens the file dialog modally, and runs `acao` on the dialog every
    // 10 ms for as long as it stays open: a single look right after the click can come before the
    // dialog is up, or while it still refuses to close, and a dialog left open would hold the test
    // forever.
    void clicarEResponder(QPushButton* botao, const std::function<void(QFileDialog*)>& acao) {
        QTimer espera;
        espera.setInterval(10);
        connect(&espera, &QTimer::timeout, this, [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialogo != nullptr && dialogo->isVisible())
                acao(dialogo);
        });
        espera.start();
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    template <class T>
    T* controle(const char* nome) {
        auto* achado = janela->findChild<T*>(nome);
        if (!achado)
            qFatal("control %s not found", nome);
        return achado;
    }

private slots:
    void init() {
        ambiente = std::make_unique<AmbienteDoPrograma>();
        ui = std::make_unique<InterfaceDeTeste>();
        interfaceDoMotor = std::make_unique<InterfaceEntreThreads>(*ui, fila);
        base = std::make_unique<DMBaseDados>(ambiente->pastaPrograma(), *interfaceDoMotor);
        dm = std::make_unique<DMIncorporacao>(*base, *interfaceDoMotor);
        modulos = std::make_unique<ModulosAno>(*dm);
        icones = std::make_unique<DMIcones>();
        rotinas = std::make_unique<RotinasDeTeste>();
        auto& banco = dm->baseDados().ConexaoTAVO();
        banco.execute("INSERT INTO CADCLI (MEXER) VALUES (2019)");
        banco.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA MUNICIPAL DE SERRA AZUL')");
        banco.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL DE SERRA AZUL')");
        const std::string pastaDados = ambiente->pastaDados();
        janela = std::make_unique<TFrmIncorporacao>(*dm, *rotinas, *ui, fila, *icones,
                                                    [pastaDados] { return pastaDados; });
        ui->janela = janela.get();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // The start's work on the database goes on beside the shown window.
        QTRY_VERIFY(!janela->controlador().emExecucao());
    }

    void cleanup() {
        janela.reset();
        rotinas.reset();
        icones.reset();
        modulos.reset();
        dm.reset();
        base.reset();
        interfaceDoMotor.reset();
        ui.reset();
        ambiente.reset();
    }

    void initialState() {
        QCOMPARE(janela->windowTitle(), QString("Versão : 1.0.0.1").replace("1.0.0.1", TFrmIncorporacao::GetBuildInfo()));
        QVERIFY(TFrmIncorporacao::GetBuildInfo().split('.').size() == 4);
        QCOMPARE(janela->size(), QSize(548, 479));
        QCOMPARE(controle<QTabWidget>("pgIncorporacao")->currentIndex(), 0);
        QCOMPARE(controle<QTabWidget>("pgIncorporacao")->tabText(0), QString("Incorporação"));
        QCOMPARE(controle<QTabWidget>("pgIncorporacao")->tabText(1), QString("LOG"));

        auto* cbMes = controle<QComboBox>("cbMes");
        QCOMPARE(cbMes->count(), 13);
        QCOMPARE(cbMes->itemText(0), QString("01 - Janeiro"));
        QCOMPARE(cbMes->itemText(12), QString("13 - Encerramento"));
        QCOMPARE(cbMes->currentIndex(), -1);
        QCOMPARE(cbMes->currentText(), QString());
        QCOMPARE(cbMes->maxVisibleItems(), 20);
        QVERIFY(cbMes->hasFocus());

        auto* cbEntidade = controle<QComboBox>("cbEntidade");
        QCOMPARE(cbEntidade->count(), 2);
        QCOMPARE(cbEntidade->itemText(1), QString("2 - CÂMARA MUNICIPAL DE SERRA AZUL"));
        QCOMPARE(cbEntidade->currentIndex(), -1);
        auto* cbTipo = controle<QComboBox>("cbTipoIncorporacao");
        QCOMPARE(cbTipo->count(), 2);
        QCOMPARE(cbTipo->itemText(1), QString("Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )"));
        QCOMPARE(cbTipo->currentIndex(), -1);

        QCOMPARE(controle<QLineEdit>("edtZIP")->text(), QString());
        QCOMPARE(controle<QPushButton>("btnZIP")->text(), QString("..."));
        auto* chk = controle<QCheckBox>("chkAberturaPelo13");
        QVERIFY(chk->isVisible());
        QVERIFY(!chk->isChecked());
        QCOMPARE(chk->text(),
                 QString("Fazer abertura do Movimento Contábil pelos arquivos do mês 13 do ano anterior (2018)"));
        QCOMPARE(controle<QLabel>("lbInfo")->text(), QString());
        QCOMPARE(controle<QLabel>("lbQtd")->text(), QString());
        QCOMPARE(controle<QProgressBar>("pbInc")->value(), 0);
        QVERIFY(controle<QPlainTextEdit>("memoLOG")->isReadOnly());
        QVERIFY(controle<QPlainTextEdit>("memoLOG")->toPlainText().isEmpty());
        QCOMPARE(controle<QPlainTextEdit>("memoLOG")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(controle<QPlainTextEdit>("memoLOG")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(controle<QPlainTextEdit>("memoLOG")->lineWrapMode(), QPlainTextEdit::WidgetWidth);

        auto* btnDesincorporar = controle<QPushButton>("btnDesincorporar");
        QVERIFY(!btnDesincorporar->isEnabled());
        QCOMPARE(btnDesincorporar->toolTip(), QString("Esse botão é ativado ao selecionar o tipo de incorporação "
                                                      "\"Execução Orçamentária e Extras\""));
        for (const char* nome : {"btnIncorporar", "btnCancelar", "btnFechar"})
            QVERIFY(controle<QPushButton>(nome)->isEnabled());
        QCOMPARE(controle<QPushButton>("btnIncorporar")->iconSize(), QSize(24, 24));
        QVERIFY(ui->mensagens.empty());
    }

    void tabOrder() {
        const std::vector<const char*> ordem = {"cbMes",         "cbEntidade",  "cbTipoIncorporacao",
                                                "edtZIP",        "btnZIP",      "chkAberturaPelo13",
                                                "btnIncorporar", "btnCancelar", "btnFechar",
                                                "btnDesincorporar"};
        for (std::size_t i = 0; i + 1 < ordem.size(); ++i) {
            QWidget* proximo = controle<QWidget>(ordem[i])->nextInFocusChain();
            while (proximo && proximo->focusPolicy() == Qt::NoFocus)
                proximo = proximo->nextInFocusChain();
            QCOMPARE(proximo ? proximo->objectName() : QString(), QString(ordem[i + 1]));
        }
    }

    void undoButtonFollowsTheKind() {
        auto* cbTipo = controle<QComboBox>("cbTipoIncorporacao");
        auto* btnDesincorporar = controle<QPushButton>("btnDesincorporar");
        cbTipo->setCurrentIndex(1);
        QVERIFY(btnDesincorporar->isEnabled());
        cbTipo->setCurrentIndex(0);
        QVERIFY(!btnDesincorporar->isEnabled());
    }

    void controlsAreDisabledDuringARun() {
        const auto zip = remessa();
        controle<QComboBox>("cbMes")->setCurrentIndex(5);
        controle<QComboBox>("cbEntidade")->setCurrentIndex(0);
        controle<QComboBox>("cbTipoIncorporacao")->setCurrentIndex(1);
        controle<QComboBox>("cbTipoIncorporacao")->setCurrentIndex(0);
        auto* edtZIP = controle<QLineEdit>("edtZIP");
        edtZIP->setFocus();
        edtZIP->setText(QString::fromStdString(zip.string()));
        ui->respostas = {true};

        // The run waits beside the window until the window has been looked at.
        std::promise<void> liberar;
        const std::shared_future<void> liberada = liberar.get_future().share();
        // Released however the test ends, so that the window can go.
        const struct Libera {
            std::promise<void>& p;
            ~Libera() {
                try {
                    p.set_value();
                } catch (const std::future_error&) {
                }
            }
        } libera{liberar};
        std::atomic<bool> rodando = false;
        rotinas->durante = [&] {
            rodando = true;
            liberada.wait();
        };
        // The click takes the focus from the edit box first, which sets the ZIP name; it returns
        // while the run goes, and the window goes on handling its events.
        QTest::mouseClick(controle<QPushButton>("btnIncorporar"), Qt::LeftButton);
        QTRY_VERIFY(rodando);
        // The label's event was posted before the run got here.
        QTRY_COMPARE(controle<QLabel>("lbInfo")->text(),
                     QString("Descompactando a remessa: ") + QString::fromStdString(zip.stem().string()));
        for (const char* nome : {"cbMes", "cbEntidade", "cbTipoIncorporacao", "edtZIP", "btnZIP", "chkAberturaPelo13",
                                 "btnIncorporar", "btnFechar", "btnDesincorporar"})
            QVERIFY2(!controle<QWidget>(nome)->isEnabled(), nome);
        QVERIFY(controle<QPushButton>("btnCancelar")->isEnabled());
        QCOMPARE(janela->cursor().shape(), Qt::WaitCursor);
        QCOMPARE(controle<QPushButton>("btnCancelar")->cursor().shape(), Qt::ArrowCursor);
        // Over the LOG's text and the ZIP's edit box too, also after the pointer moved there.
        QWidget* textoDoLOG = controle<QPlainTextEdit>("memoLOG")->viewport();
        controle<QTabWidget>("pgIncorporacao")->setCurrentIndex(1);
        QTest::mouseMove(textoDoLOG, textoDoLOG->rect().center());
        QCOMPARE(CursorMostrado(textoDoLOG), Qt::WaitCursor);
        QCOMPARE(CursorMostrado(controle<QLineEdit>("edtZIP")), Qt::WaitCursor);
        controle<QTabWidget>("pgIncorporacao")->setCurrentIndex(0);
        QVERIFY(!janela->close());
        QVERIFY(janela->isVisible());
        QTest::mouseClick(controle<QPushButton>("btnCancelar"), Qt::LeftButton);
        QVERIFY(dm->CancelarInc);
        liberar.set_value();
        QTRY_VERIFY(!janela->controlador().emExecucao());
        QCOMPARE(rotinas->incorporacoes, 1);
        QCOMPARE(janela->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(ui->mensagens.back(), std::string("Fim da incorporação do mês de Junho"));
        // The end message waited for "Ok" with the arrow: the work had ended.
        QCOMPARE(ui->cursores.back(), Qt::ArrowCursor);
        for (const char* nome : {"cbMes", "cbEntidade", "cbTipoIncorporacao", "edtZIP", "btnZIP", "chkAberturaPelo13",
                                 "btnIncorporar", "btnFechar", "btnCancelar"})
            QVERIFY2(controle<QWidget>(nome)->isEnabled(), nome);
        QVERIFY(!controle<QPushButton>("btnDesincorporar")->isEnabled());
        QCOMPARE(CursorMostrado(textoDoLOG), Qt::IBeamCursor);
        QCOMPARE(CursorMostrado(controle<QLineEdit>("edtZIP")), Qt::IBeamCursor);
    }

    // The later-month check of an execution run works beside the window: the window handles its
    // events meanwhile with the wait cursor, and asks its question when the check has ended.
    void laterMonthCheckLeavesTheWindowLive() {
        const auto zip = remessa();
        controle<QComboBox>("cbMes")->setCurrentIndex(5);
        controle<QComboBox>("cbEntidade")->setCurrentIndex(0);
        controle<QComboBox>("cbTipoIncorporacao")->setCurrentIndex(1);
        auto* edtZIP = controle<QLineEdit>("edtZIP");
        edtZIP->setFocus();
        edtZIP->setText(QString::fromStdString(zip.string()));
        ui->respostas = {false};

        std::promise<void> liberar;
        const std::shared_future<void> liberada = liberar.get_future().share();
        const Libera libera{liberar};
        std::atomic<bool> verificando = false;
        std::atomic<bool> naJanela = false;
        rotinas->duranteVerificacao = [&] {
            if (fila.naJanela()) {
                naJanela = true; // it would hold the window: not waited for
                return;
            }
            verificando = true;
            liberada.wait();
        };
        QTest::mouseClick(controle<QPushButton>("btnIncorporar"), Qt::LeftButton);
        QTRY_VERIFY(verificando || naJanela);
        QVERIFY(!naJanela);
        QCOMPARE(janela->cursor().shape(), Qt::WaitCursor);
        QVERIFY(!controle<QPushButton>("btnIncorporar")->isEnabled());
        QVERIFY2(ui->mensagens.empty(), "the question waits for the check");
        liberar.set_value();
        QTRY_VERIFY(!janela->controlador().emExecucao());
        QCOMPARE(ui->mensagens.size(), std::size_t{1});
        QVERIFY(ui->mensagens[0].starts_with("Tem certeza que desejar realizar a incorporação"));
        QCOMPARE(ui->cursores[0], Qt::ArrowCursor);
        QCOMPARE(rotinas->incorporacoes, 0);
        QCOMPARE(janela->cursor().shape(), Qt::ArrowCursor);
    }

    // "..." opens the dialog in the folder of the typed ZIP, or else in the year's remittance folder
    // (INCORPORACAO under the year's data folder) when it exists, or else in the folder of the
    // last ZIP chosen, or else in the home folder, never in the working folder; choosing a file
    // there fills the edit box.
    void zipButtonOpensTheDialogWhereTheTypedPathIs() {
        const auto zip = remessa();
        const QString pastaDeTrabalho = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(ambiente->raiz().string())));
        auto* edtZIP = controle<QLineEdit>("edtZIP");
        const struct {
            QString digitado;
            QString pasta;
        } casos[] = {
            {QString::fromStdString(zip.string()), QString::fromStdString(zip.parent_path().string())},
            {QString(), QDir::homePath()},
            {QString::fromStdString((ambiente->raiz() / "sem_pasta" / "remessa.zip").string()), QDir::homePath()},
        };
        for (const auto& caso : casos) {
            edtZIP->setText(caso.digitado);
            QString nome, aberta;
            clicarEResponder(controle<QPushButton>("btnZIP"), [&](QFileDialog* dialogo) {
                nome = dialogo->objectName();
                aberta = dialogo->directory().absolutePath();
                dialogo->reject();
            });
            QCOMPARE(nome, QString("selecionaZIP"));
            QCOMPARE(aberta, caso.pasta);
            QCOMPARE(edtZIP->text(), caso.digitado);
        }

        const auto pastaAberta = [&] {
            QString aberta;
            clicarEResponder(controle<QPushButton>("btnZIP"), [&](QFileDialog* dialogo) {
                aberta = dialogo->directory().absolutePath();
                dialogo->reject();
            });
            return aberta;
        };
        const QString remessasDoAno =
            QDir::cleanPath(QString::fromStdString(ambiente->pastaDados() + "INCORPORACAO"));
        QVERIFY(QDir().mkpath(remessasDoAno));
        for (const auto& caso : casos) {
            edtZIP->setText(caso.digitado);
            QCOMPARE(pastaAberta(), caso.pasta == QDir::homePath() ? remessasDoAno : caso.pasta);
        }
        QVERIFY(QDir(remessasDoAno).removeRecursively());

        edtZIP->clear();
        // The file's path typed into the dialog's name box, as a user would (selectFile leaves the
        // box alone once it has the focus), then "Abrir".
        clicarEResponder(controle<QPushButton>("btnZIP"), [&](QFileDialog* dialogo) {
            auto* nomeDoArquivo = dialogo->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(nomeDoArquivo != nullptr);
            nomeDoArquivo->setText(QString::fromStdString(zip.string()));
            static_cast<QDialog*>(dialogo)->accept();
        });
        QCOMPARE(edtZIP->text(), QString::fromStdString(zip.string()));
        edtZIP->clear();
        QCOMPARE(pastaAberta(), QString::fromStdString(zip.parent_path().string())); // the last folder chosen
        QVERIFY(QDir::setCurrent(pastaDeTrabalho));
    }

    // A text too long for the label is cut in the middle: the file name at its end stays in view.
    void aLongLabelKeepsItsFileName() {
        const QString texto = "Buscando no banco de dados os registros citados em EMP.CSV...";
        ui->setLabel(ProgressLabel::Info, texto.toStdString());
        auto* lbInfo = dynamic_cast<RotuloElidido*>(controle<QLabel>("lbInfo"));
        QVERIFY(lbInfo != nullptr);
        QCOMPARE(lbInfo->text(), texto);
        const QString visivel = lbInfo->TextoVisivel();
        QVERIFY2(visivel.size() < texto.size(), qPrintable(visivel)); // cut at the window's width
        QVERIFY2(visivel.startsWith("Buscando"), qPrintable(visivel));
        QVERIFY2(visivel.endsWith("em EMP.CSV..."), qPrintable(visivel));
    }

    // However long the label's text, the window keeps its size and the buttons their places.
    void aLongLabelMovesNothing() {
        const QSize tamanho = janela->size();
        const QStringList botoes = {"btnIncorporar", "btnCancelar", "btnFechar", "btnDesincorporar"};
        QList<QRect> lugares;
        for (const QString& botao : botoes)
            lugares << controle<QPushButton>(botao.toLatin1().constData())->geometry();
        const std::string longo = "Descompactando a remessa: BALANCETE_12345_01_07_2019" + std::string(200, 'X');
        ui->setLabel(ProgressLabel::Info, longo);
        QTest::qWait(50);
        QCOMPARE(janela->size(), tamanho);
        for (int i = 0; i < botoes.size(); ++i)
            QCOMPARE(controle<QPushButton>(botoes[i].toLatin1().constData())->geometry(), lugares[i]);
        QCOMPARE(controle<QLabel>("lbInfo")->text(), QString::fromStdString(longo));
    }

    void inconsistenciesFillTheLogTab() {
        const auto zip = remessa();
        controle<QComboBox>("cbMes")->setCurrentIndex(5);
        controle<QComboBox>("cbEntidade")->setCurrentIndex(0);
        controle<QComboBox>("cbTipoIncorporacao")->setCurrentIndex(0);
        auto* edtZIP = controle<QLineEdit>("edtZIP");
        edtZIP->setFocus();
        edtZIP->setText(QString::fromStdString(zip.string()));
        ui->respostas = {true};
        rotinas->durante = [&] {
            dm->LOG("Conta 1111 não encontrada");
            dm->LOG("Fonte 999 inválida");
        };
        QTest::mouseClick(controle<QPushButton>("btnIncorporar"), Qt::LeftButton);
        QTRY_VERIFY(!janela->controlador().emExecucao());
        QCOMPARE(controle<QTabWidget>("pgIncorporacao")->currentIndex(), 1);
        QCOMPARE(controle<QPlainTextEdit>("memoLOG")->toPlainText(),
                 QString("Conta 1111 não encontrada\nFonte 999 inválida"));
    }
};

} // namespace tce::test

QTEST_MAIN(tce::test::TFrmIncorporacaoTest)
#include "TFrmIncorporacaoTest.moc"
