/*
 * Tests the dialog that picks the remittance ZIP. initTestCase builds a temporary tree with a
 * dated 2048-byte ZIP, a subfolder, and a working folder holding another ZIP, then makes that
 * folder current. The data-driven case checks which folder PastaInicial picks for a typed path,
 * and that the dialog opens there with the file selected. The last case shows the dialog and
 * checks its Portuguese labels, buttons, headers and column formats; cleanupTestCase restores the
 * working folder.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include "app/DialogoArquivoZIP.h"
#include "app/TraducaoQt.h"

namespace tce::test {

// The remittance ZIP's open-file dialog: where it opens and that it reads Portuguese.
class DialogoArquivoZIPTest : public QObject {
    Q_OBJECT

    // <raiz>/remessas/BALANCETE_12345_01_06_2019.zip (2048 bytes, changed 30/06/2019 14:05),
    // <raiz>/remessas/anteriores/, and the working folder <raiz>/programa/ holding a ZIP too.
    std::unique_ptr<QTemporaryDir> raiz;
    // This holds the working folder at start, restored in cleanupTestCase because initTestCase
    // changes it for the whole run.
    QString pastaInicialDeTrabalho;

    // raiz is created in initTestCase, so this helper works only after that has run.
    QString caminho(const QString& relativo) const { return raiz->filePath(relativo); }

    // This writes `tamanho` bytes of 'x', so the size column has a known value: 2048 shows as
    // "2,00 KiB".
    static void criarArquivo(const QString& nome, qsizetype tamanho) {
        QFile arquivo(nome);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        QCOMPARE(arquivo.write(QByteArray(tamanho, 'x')), tamanho);
    }

    // The text the detail view shows in a column for the entry with a name.
    static QString Coluna(QTreeView* vista, const QString& nome, int coluna) {
        const QAbstractItemModel* modelo = vista->model();
        const QModelIndex pasta = vista->rootIndex();
        // Only the rows under the view's root, the folder shown, are searched; the first row whose
        // name matches supplies the column's text.
        for (int linha = 0; linha < modelo->rowCount(pasta); ++linha)
            if (modelo->index(linha, 0, pasta).data().toString() == nome)
                return modelo->index(linha, coluna, pasta).data().toString();
        // A text no column shows, so a failed comparison names the entry that was not listed.
        return "<" + nome + " not listed>";
    }

private slots:
    void initTestCase() {
        InstalarTraducaoQt(*qApp);
        raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(raiz->isValid());
        QVERIFY(QDir(raiz->path()).mkpath("remessas/anteriores"));
        QVERIFY(QDir(raiz->path()).mkpath("programa"));
        criarArquivo(caminho("remessas/BALANCETE_12345_01_06_2019.zip"), 2048);
        criarArquivo(caminho("programa/BALANCETE_12345_01_05_2019.zip"), 10);
        // The time is set through a second open after the data is written, so the date column has
        // a fixed value to compare.
        QFile zip(caminho("remessas/BALANCETE_12345_01_06_2019.zip"));
        QVERIFY(zip.open(QIODevice::ReadWrite));
        QVERIFY(zip.setFileTime(QDateTime(QDate(2019, 6, 30), QTime(14, 5)), QFileDevice::FileModificationTime));
        // The program may be started from any folder; the dialog never opens there by itself.
        pastaInicialDeTrabalho = QDir::currentPath();
        QVERIFY(QDir::setCurrent(caminho("programa")));
        // The working folder must differ from home; otherwise the rows that expect the home folder
        // could pass by accident.
        QVERIFY(QDir::homePath() != QDir::currentPath());
    }

    void cleanupTestCase() { QDir::setCurrent(pastaInicialDeTrabalho); }

    void opensInTheFolderOfTheTypedPath_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("selecionado");
        const QString remessas = caminho("remessas");
        const QString zip = caminho("remessas/BALANCETE_12345_01_06_2019.zip");
        const QString casa = QDir::homePath();
        QTest::newRow("existing ZIP") << zip << remessas << zip;
        QTest::newRow("ZIP with blanks around") << "  " + zip + " " << remessas << zip;
        // A file that does not exist yet still gives its folder, but nothing is selected.
        QTest::newRow("ZIP not there yet") << caminho("remessas/BALANCETE_12345_01_07_2019.zip") << remessas << "";
        QTest::newRow("a folder") << caminho("remessas/anteriores") << caminho("remessas/anteriores") << "";
        QTest::newRow("missing folder") << caminho("nao_existe/BALANCETE.zip") << casa << "";
        QTest::newRow("empty") << "" << casa << "";
        QTest::newRow("blanks") << "   " << casa << "";
        // A bare name would resolve in the working folder, which holds that ZIP, yet the expected
        // folder is home.
        QTest::newRow("name in the working folder") << "BALANCETE_12345_01_05_2019.zip" << casa << "";
    }

    void opensInTheFolderOfTheTypedPath() {
        QFETCH(QString, digitado);
        QFETCH(QString, pasta);
        QFETCH(QString, selecionado);
        // PastaInicial is checked on its own, then against the folder the constructed dialog
        // actually shows.
        QCOMPARE(DialogoArquivoZIP::PastaInicial(digitado), pasta);
        DialogoArquivoZIP dialogo(nullptr, digitado);
        QCOMPARE(dialogo.objectName(), QString("selecionaZIP"));
        QCOMPARE(dialogo.directory().absolutePath(), pasta);
        // Only rows naming an existing file expect it to be selected; the other rows skip this
        // check.
        if (!selecionado.isEmpty())
            QCOMPARE(dialogo.selectedFiles(), QStringList{selecionado});
    }

    void everyTextIsPortuguese() {
        DialogoArquivoZIP dialogo(nullptr, caminho("remessas/BALANCETE_12345_01_06_2019.zip"));
        dialogo.setViewMode(QFileDialog::Detail);
        dialogo.show();
        // Waiting until the window is exposed lets the view and its model exist before their texts
        // are read.
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        QCOMPARE(dialogo.windowTitle(), QString("Abrir"));
        QCOMPARE(dialogo.nameFilters(), QStringList{"Arquivo ZIP (*.ZIP *.zip)"});

        QStringList rotulos;
        // Labels with empty text are left out, and sorting removes the layout order from the
        // comparison.
        for (const QLabel* rotulo : dialogo.findChildren<QLabel*>())
            if (!rotulo->text().isEmpty())
                rotulos << rotulo->text();
        rotulos.sort();
        QCOMPARE(rotulos, (QStringList{"&Nome do arquivo:", "Arquivos do tipo:", "Procurar em:"}));
        QStringList botoes;
        for (const QAbstractButton* botao : dialogo.findChildren<QAbstractButton*>())
            botoes << (botao->text().isEmpty() ? botao->toolTip() : botao->text());
        // Only presence is checked, so further buttons in the dialog do not fail the test.
        for (const char* botao : {"&Abrir", "Cancelar", "Voltar", "Pasta superior", "Criar nova pasta"})
            QVERIFY2(botoes.contains(QString::fromUtf8(botao)), qPrintable(botoes.join(" | ")));

        auto* vista = dialogo.findChild<QTreeView*>();
        QVERIFY(vista != nullptr);
        QStringList cabecalho;
        for (int coluna = 0; coluna < vista->model()->columnCount(); ++coluna)
            cabecalho << vista->model()->headerData(coluna, Qt::Horizontal).toString();
        QCOMPARE(cabecalho, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação"}));

        // The kind of a folder, a file's size and date as a Brazilian reads them.
        QTRY_COMPARE(Coluna(vista, "anteriores", 2), QString("Pasta"));
        // QTRY_COMPARE retries because the listing fills in after the dialog is shown.
        QTRY_COMPARE(Coluna(vista, "BALANCETE_12345_01_06_2019.zip", 1), QString("2,00 KiB"));
        QTRY_COMPARE(Coluna(vista, "BALANCETE_12345_01_06_2019.zip", 3), QString("30/06/2019 14:05"));
        // A folder's size column is empty; no retry is needed, since "anteriores" was already
        // listed above.
        QCOMPARE(Coluna(vista, "anteriores", 1), QString());
    }
};

} // namespace tce::test

QTEST_MAIN(tce::test::DialogoArquivoZIPTest)
#include "DialogoArquivoZIPTest.moc"
