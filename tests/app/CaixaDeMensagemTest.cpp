#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "app/CaixaDeMensagem.h"
#include "app/TraducaoQt.h"

namespace tce::test {

// What the user saw in a message box.
struct CaixaVista {
    QString titulo;
    QString texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList botoes;
};

class CaixaDeMensagemTest : public QObject {
    Q_OBJECT

    // Runs `abrir`, which opens a modal message box; the box is read and the button with the
    // text `clicar` is pressed.
    CaixaVista Responder(const std::function<void()>& abrir, const QString& clicar) {
        CaixaVista vista;
        bool respondida = false;
        QTimer relogio;
        relogio.setInterval(10);
        connect(&relogio, &QTimer::timeout, this, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || respondida)
                return;
            respondida = true;
            vista.titulo = caixa->windowTitle();
            vista.texto = caixa->text();
            vista.icone = caixa->icon();
            for (QAbstractButton* botao : caixa->buttons())
                vista.botoes << botao->text();
            vista.botoes.sort();
            for (QAbstractButton* botao : caixa->buttons())
                if (botao->text() == clicar) {
                    botao->click();
                    return;
                }
            caixa->reject();
        });
        relogio.start();
        abrir();
        relogio.stop();
        if (!respondida)
            qFatal("no message box was opened");
        return vista;
    }

private slots:
    void initTestCase() { InstalarTraducaoQt(*qApp); }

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
        QVERIFY(resposta);
        QCOMPARE(vista.titulo, QString("Confirme"));
        QCOMPARE(vista.botoes, (QStringList{"&Não", "&Sim"}));

        vista = Responder(
            [&] { resposta = CaixaDeMensagem::PerguntarSimNao(nullptr, "Continuar?", TipoIconeMsg::Confirmation); },
            "&Não");
        QVERIFY(!resposta);
    }

    void questionWithItsOwnCaption() {
        bool resposta = false;
        const auto vista = Responder(
            [&] { resposta = CaixaDeMensagem::PerguntarSimNao(nullptr, "Atenção", "Deseja efetuar o rateio?"); },
            "&Sim");
        QVERIFY(resposta);
        QCOMPARE(vista.titulo, QString("Atenção"));
        QCOMPARE(vista.botoes, (QStringList{"&Não", "&Sim"}));
    }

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
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Space).toString(QKeySequence::NativeText), QString("Ctrl+Espaço"));
    }
};

} // namespace tce::test

QTEST_MAIN(tce::test::CaixaDeMensagemTest)
#include "CaixaDeMensagemTest.moc"
