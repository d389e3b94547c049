/*
 * Tests the application's message boxes by opening them for real and answering them from a timer.
 * Responder starts a 10 ms timer and runs the opening call. The first tick that finds a modal
 * QMessageBox records the box's caption, text, icon, sorted button texts, size, screen width and
 * laid-out lines, then clicks the named button. The cases check each kind's caption and buttons,
 * that CR and CR LF become line feeds, the yes/no answers, the width limits of
 * CaixaAjustadaAoTexto, and the Portuguese key names installed in initTestCase.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "app/CaixaAjustadaAoTexto.h"
#include "app/CaixaDeMensagem.h"
#include "app/TraducaoQt.h"

namespace tce::test {

// What the user saw in a message box.
struct CaixaVista {
    QString titulo;
    QString texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList botoes;
    // Size read while the box was on screen, before the button was pressed.
    QSize tamanho;
    // Available width of the box's screen, the input to CaixaAjustadaAoTexto::LarguraMaxima in the
    // width test.
    int larguraDaTela = 0;
    // The text as the box shows it, line by line.
    QStringList linhasExibidas;
};

// The lines a label shows: each line of its text, broken where it does not fit the label's
// width (a label that does not wrap would cut it off instead).
QStringList LinhasExibidas(const QLabel& rotulo) {
    QStringList linhas;
    QTextOption opcao;
    // Word wrap splits a line longer than the label's content width at blanks instead of reporting
    // it whole.
    opcao.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragrafo : rotulo.text().split('\n')) {
        QTextLayout disposicao(paragrafo, rotulo.font());
        disposicao.setTextOption(opcao);
        disposicao.beginLayout();
        for (QTextLine linha = disposicao.createLine(); linha.isValid(); linha = disposicao.createLine()) {
            // Each line gets the full content width, and createLine keeps yielding lines until the
            // paragraph's text is used up.
            linha.setLineWidth(rotulo.contentsRect().width());
            // The trim drops the blank left at a wrap point, so unbroken lines compare equal to
            // the trimmed text lines.
            linhas << paragrafo.mid(linha.textStart(), linha.textLength()).trimmed();
        }
        disposicao.endLayout();
    }
    return linhas;
}

class CaixaDeMensagemTest : public QObject {
    Q_OBJECT

    // Runs `abrir`, which opens a modal message box; the box is read and the button with the
    // text `clicar` is pressed.
    CaixaVista Responder(const std::function<void()>& abrir, const QString& clicar) {
        CaixaVista vista;
        // This flag stops later ticks from reading an already answered box again, and tells the
        // caller whether any box appeared.
        bool respondida = false;
        QTimer relogio;
        relogio.setInterval(10);
        // A timer is needed because abrir blocks in the modal box's own event loop; the ticks run
        // inside that loop.
        connect(&relogio, &QTimer::timeout, this, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks that come before the box is up, or after it was answered, do nothing.
            if (!caixa || respondida)
                return;
            respondida = true;
            vista.titulo = caixa->windowTitle();
            vista.texto = caixa->text();
            vista.icone = caixa->icon();
            for (QAbstractButton* botao : caixa->buttons())
                vista.botoes << botao->text();
            // Sorting makes the comparisons independent of the order in which the platform lays
            // out the buttons.
            vista.botoes.sort();
            vista.tamanho = caixa->size();
            vista.larguraDaTela = caixa->screen()->availableGeometry().width();
            // When no label with that name is found, linhasExibidas stays empty.
            if (const auto* rotulo = caixa->findChild<QLabel*>("qt_msgbox_label"))
                vista.linhasExibidas = LinhasExibidas(*rotulo);
            for (QAbstractButton* botao : caixa->buttons())
                if (botao->text() == clicar) {
                    botao->click();
                    return;
                }
            // No button matched, so the box is rejected to make abrir return instead of blocking
            // the test.
            caixa->reject();
        });
        relogio.start();
        abrir();
        relogio.stop();
        // abrir returned without any tick finding a box, so the test aborts rather than compare
        // empty values.
        if (!respondida)
            qFatal("no message box was opened");
        return vista;
    }

private slots:
    void initTestCase() { InstalarTraducaoQt(*qApp); }

    // Every kind gets the same text with mixed CR and CR LF breaks, which must come back as "\n";
    // each kind has its own caption and icon, and a single Ok button.
    void messageOfEachKindHasItsCaptionAndOneOkButton() {
        const struct {
            TipoIconeMsg tipo;
            const char* titulo;
            QMessageBox::Icon icone;
        } casos[] = {
            {TipoIconeMsg::Error, "Erro", QMessageBox::Critical},
            {TipoIconeMsg::Warning, "Aviso", QMessageBox::Warning},
            {TipoIconeMsg::Information, "Informação", QMessageBox::Information},
            {TipoIconeMsg::Confirmation, "Confirme", QMessageBox::Question},
        };
        for (const auto& caso : casos) {
            const auto vista =
                Responder([&] { CaixaDeMensagem::Mostrar(nullptr, "Linha 1\rLinha 2\r\nLinha 3", caso.tipo); }, "Ok");
            QCOMPARE(vista.titulo, QString(caso.titulo));
            QCOMPARE(vista.icone, caso.icone);
            QCOMPARE(vista.botoes, QStringList{"Ok"});
            QCOMPARE(vista.texto, QString("Linha 1\nLinha 2\nLinha 3"));
        }
    }

    void yesNoQuestionShowsSimAndNao() {
        bool resposta = false;
        auto vista = Responder(
            [&] { resposta = CaixaDeMensagem::PerguntarSimNao(nullptr, "Continuar?", TipoIconeMsg::Confirmation); },
            "&Sim");
        // Pressing "&Sim" makes PerguntarSimNao return true, and pressing "&Não" below makes it
        // return false; the ampersands are part of the button texts as read.
        QVERIFY(resposta);
        QCOMPARE(vista.titulo, QString("Confirme"));
        QCOMPARE(vista.botoes, (QStringList{"&Não", "&Sim"}));

        vista = Responder(
            [&] { resposta = CaixaDeMensagem::PerguntarSimNao(nullptr, "Continuar?", TipoIconeMsg::Confirmation); },
            "&Não");
        QVERIFY(!resposta);
    }

    // The overload that takes a caption shows that caption instead of the one tied to the kind.
    void questionWithItsOwnCaption() {
        bool resposta = false;
        const auto vista = Responder(
            [&] { resposta = CaixaDeMensagem::PerguntarSimNao(nullptr, "Atenção", "Deseja efetuar o rateio?"); },
            "&Sim");
        QVERIFY(resposta);
        QCOMPARE(vista.titulo, QString("Atenção"));
        QCOMPARE(vista.botoes, (QStringList{"&Não", "&Sim"}));
    }

    // MostrarComLegenda shows the caller's caption, and its single button reads "OK", unlike the
    // "Ok" of Mostrar.
    void handlerMessageHasItsCaptionAndOk() {
        const auto vista = Responder(
            [&] {
                CaixaDeMensagem::MostrarComLegenda(nullptr, "ERRO DE ESTRUTURA", "O Campo \"X\"\rAtualize",
                                                   errors::DialogKind::Information);
            },
            "OK");
        QCOMPARE(vista.titulo, QString("ERRO DE ESTRUTURA"));
        QCOMPARE(vista.botoes, QStringList{"OK"});
        QCOMPARE(vista.texto, QString("O Campo \"X\"\nAtualize"));
    }

    // linhasInteiras means every text line shows unbroken; maisLargaQue500 means the box must grow
    // past 500 pixels to hold the text.
    void boxIsAsWideAsItsTextWithinTheScreen_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("linhasInteiras");
        QTest::addColumn<bool>("maisLargaQue500");
        QTest::newRow("short") << "Selecione o tipo da incorporação!" << true << false;
        QTest::newRow("wider than 500 pixels") << "O mês do arquivo ZIP selecionado não corresponde ao mês selecionado!!"
                                                  "\r\rMês selecionado: 07 - Julho\rMês do arquivo ZIP: 06"
                                               << true << true;
        // Lines wider than any screen: wrapped at blanks, within the screen.
        const QString atencao = "Ao clicar em \"Sim\", todas informaçãos referente ao mês de Junho para esta entidade "
                                "serão apagadas, e inseridas novamente conforme as informações presentes nos arquivos "
                                "\".CSV\".";
        // The three copies of atencao, joined on one line, make a line too long for any screen, so
        // wrapping is expected while the box is still wider than 500 pixels.
        QTest::newRow("confirmation")
            << "Tem certeza que desejar realizar a incorporação: \r\r\"Movimento Contábil Diário Razão ( BALANCETE )\"\r\r"
               "Para a entidade: \r\"1 - PREFEITURA MUNICIPAL DE SERRA AZUL\"\r\r" + atencao + " " + atencao + " " + atencao +
                   "\r\rTem certeza que deseja continuar mesmo assim?"
            << false << true;
    }

    void boxIsAsWideAsItsTextWithinTheScreen() {
        QFETCH(QString, texto);
        QFETCH(bool, linhasInteiras);
        QFETCH(bool, maisLargaQue500);
        const auto vista = Responder(
            [&] { CaixaDeMensagem::Mostrar(nullptr, texto.toStdString(), TipoIconeMsg::Warning); }, "Ok");
        QStringList linhas;
        // The expected lines are the box's text split at line feeds and trimmed, the same way
        // LinhasExibidas trims what it lays out.
        for (const QString& linha : vista.texto.split('\n'))
            linhas << linha.trimmed();
        if (linhasInteiras)
            QCOMPARE(vista.linhasExibidas, linhas);
        else
            QVERIFY(vista.linhasExibidas.size() > linhas.size());
        const QString balancete = "\"Movimento Contábil Diário Razão ( BALANCETE )\"";
        // The quoted BALANCETE title must appear whole on one shown line, so wrapping may not
        // break inside it.
        if (texto.contains(balancete)) {
            bool inteira = false;
            for (const QString& linha : vista.linhasExibidas)
                inteira = inteira || linha.contains(balancete);
            QVERIFY2(inteira, qPrintable(vista.linhasExibidas.join(" | ")));
        }
        // Whatever the text, the box must not be wider than LarguraMaxima allows for that screen.
        const int limite = CaixaAjustadaAoTexto::LarguraMaxima(vista.larguraDaTela);
        QVERIFY2(vista.tamanho.width() <= limite,
                 qPrintable(QString("%1 > %2").arg(vista.tamanho.width()).arg(limite)));
        QCOMPARE(vista.tamanho.width() > 500, maisLargaQue500);
    }

    // Key names come from the Qt translation installed in initTestCase; NativeText asks for the
    // translated names.
    void keyNamesOfTheToolkitArePortuguese() {
        const struct {
            int tecla;
            const char* nome;
        } casos[] = {
            {Qt::Key_Space, "Espaço"}, {Qt::Key_Home, "Início"}, {Qt::Key_End, "Fim"},
            {Qt::Key_Left, "Esquerda"}, {Qt::Key_Up, "Cima"},    {Qt::Key_Right, "Direita"},
            {Qt::Key_Down, "Baixo"},   {Qt::Key_Tab, "Tab"},     {Qt::Key_Escape, "Esc"},
        };
        for (const auto& caso : casos)
            QCOMPARE(QKeySequence(caso.tecla).toString(QKeySequence::NativeText), QString(caso.nome));
        // A combination joins the translated names with "+".
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Space).toString(QKeySequence::NativeText), QString("Ctrl+Espaço"));
    }
};

} // namespace tce::test

QTEST_MAIN(tce::test::CaixaDeMensagemTest)
#include "CaixaDeMensagemTest.moc"
