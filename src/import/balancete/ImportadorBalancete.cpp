/*
 * Turns each BALANCETE.CSV line into at most two CONDIA_TCE rows on ctx.qCondiaTCE. linhaDoArquivo
 * cuts a line once into linha_ and copies its register's positions 0..N into campos_. A
 * register-10 line is queued in FilaTipo10, while a line of another type that has a register for
 * the year is written at once. After the last line, liberarFila replays the queued lines through
 * the same lerCampos and escreverLinhas path.
 */
#include "import/balancete/ImportadorBalancete.h"

#include "common/ConversionError.h"
#include "common/IntegerText.h"
#include "common/Money.h"
#include "common/TipoIE.h"
#include "db/CachedTable.h"
#include "engine/arquivos/CsvDoMotor.h"
#include "engine/DMIncorporacao.h"
#include "engine/arquivos/LeituraDeArquivo.h"
#include "import/balancete/FilaTipo10.h"

namespace tce::balancete {

namespace {

constexpr std::string_view TipoContabil = "10";

// An amount of the file, converted as the workstation's number format reads it.
Money Valor(const std::string& texto) {
    // A text that Money::parse rejects throws a ConversionError quoting it; only the columns that
    // a condition reaches are parsed.
    if (auto valor = Money::parse(texto))
        return *valor;
    throw ConversionError("'" + texto + "' is not a valid floating point value");
}

bool Natureza(const std::string& texto, char natureza) {
    // True only for a one-character text equal to natureza or its lower case: with 'D', "D" and
    // "d" match, but "D " does not.
    return texto.size() == 1 && (texto[0] == natureza || texto[0] == natureza - 'A' + 'a');
}

Date Data(int ano, int mes, int dia) {
    if (auto data = Date::make(ano, mes, dia))
        return *data;
    throw ConversionError::invalidDate(std::to_string(dia) + "/" + std::to_string(mes) + "/" + std::to_string(ano));
}

db::Value IE(TipoIE tipo, std::string_view conta) {
    return db::Value(StrToInt(RetornaIE(tipo, conta)));
}

} // namespace

// Both dates hold for the whole run: 1 January of ExercicioAtual, and the last day of
// IncorporarMes in that year.
ImportadorBalancete::ImportadorBalancete(ContextoBalancete& ctx, FilaTipo10& fila)
    : ctx_(ctx), fila_(fila),
      mensagem_(csvMessageSink(ctx.dm)),
      dataAbertura_(Data(ctx.ExercicioAtual, 1, 1)),
      dataMovimento_(ctx.IncorporarMes.ultimoDia(ctx.ExercicioAtual)) {
    linha_.setSink(&mensagem_);
}

void ImportadorBalancete::linhaDoArquivo(std::string_view linha, std::size_t numero) {
    const std::string_view tipo = linha.substr(0, linha.find(';'));
    linha_.assign(linha);
    if (const RegistroBalancete* registro = registroBalancete(tipo, ctx_.AnoModulo)) {
        lerCampos(*registro);
        if (tipo == TipoContabil)
            fila_.enfileirar(campos_[1], linha, numero);
        else
            escreverLinhas(*registro);
    }
    // Every non-10 line asks the queue to withdraw by its raw column 1, even when its type has no
    // register for the year.
    if (tipo != TipoContabil)
        fila_.retirar(linha_.field(1));
}

bool ImportadorBalancete::liberarFila(const std::string& arquivo, const std::function<bool()>& continuar) {
    // Register 10 starts in 2017, so this dereference needs AnoModulo of 2017 or later.
    const RegistroBalancete& contabil = *registroBalancete(TipoContabil, ctx_.AnoModulo);
    for (const FilaTipo10::Pendente& pendente : fila_.pendentes()) {
        if (!continuar())
            return false;
        NaLinha(arquivo, pendente.numero, [&] {
            linha_.assign(pendente.linha);
            lerCampos(contabil);
            escreverLinhas(contabil);
        });
    }
    return true;
}

void ImportadorBalancete::lerCampos(const RegistroBalancete& registro) {
    const auto n = static_cast<std::size_t>(registro.ultimaColuna);
    campos_.resize(n + 1);
    // Position 0 is read only when the line has fields; positions 1..N always go through field(),
    // which reports a missing one.
    campos_[0].assign(linha_.count() > 0 ? linha_.field(0) : std::string_view{});
    for (std::size_t posicao = 1; posicao <= n; ++posicao)
        campos_[posicao].assign(linha_.field(static_cast<int>(posicao)));
}

void ImportadorBalancete::escreverLinhas(const RegistroBalancete& registro) {
    const int n = registro.ultimaColuna;
    if (ctx_.IncorporarMes.janeiro()) {
        // The opening balance (N-5) decides first when RefazerAbertura is set; only otherwise,
        // under the month-13 option, does the previous closing balance (N-1) decide. For register
        // 10, where N = 8, these are columns 3 and 7.
        const bool pelaAbertura = ctx_.RefazerAbertura && !Valor(campos_[n - 5]).isZero();
        const bool peloMes13 = !pelaAbertura && ctx_.AberturaPelo13Ant && !Valor(campos_[n - 1]).isZero();
        if (pelaAbertura || peloMes13)
            escreverAbertura(registro);
    }
    // Under the month-13 option a line yields no movement row.
    if (!ctx_.AberturaPelo13Ant)
        escreverMovimento(registro);
}

void ImportadorBalancete::escreverAbertura(const RegistroBalancete& registro) {
    const int n = registro.ultimaColuna;
    // Under the month-13 option the year opens with the previous year's closing balance.
    const std::string& saldo = ctx_.AberturaPelo13Ant ? campos_[n - 1] : campos_[n - 5];
    const std::string& natureza = ctx_.AberturaPelo13Ant ? campos_[n] : campos_[n - 4];
    const Money valor = Valor(saldo);

    novaLinha();
    auto& q = ctx_.qCondiaTCE;
    const Colunas& c = colunas();
    q.setField(c.DATAE, dataAbertura_);
    if (Natureza(natureza, 'D'))
        q.setField(c.DEBIT, valor);
    else if (Natureza(natureza, 'C'))
        q.setField(c.CREDI, valor);
    q.setField(c.IE, IE(TipoIE::Abertura, campos_[1]));
    if (registro.detalhe)
        registro.detalhe(ctx_, campos_, LinhaCondia::Abertura);
}

void ImportadorBalancete::escreverMovimento(const RegistroBalancete& registro) {
    const int n = registro.ultimaColuna;
    // Credits sit at N-2 and debits at N-3, which are columns 6 and 5 for register 10; when both
    // are zero the method returns before novaLinha, so no key is used.
    const Money creditos = Valor(campos_[n - 2]);
    const Money debitos = Valor(campos_[n - 3]);
    if (creditos.isZero() && debitos.isZero())
        return;

    novaLinha();
    auto& q = ctx_.qCondiaTCE;
    const Colunas& c = colunas();
    q.setField(c.DATAE, dataMovimento_);
    q.setField(c.DEBIT, debitos);
    q.setField(c.CREDI, creditos);
    q.setField(c.IE, IE(ctx_.IncorporarMes.encerramento() ? TipoIE::Encerramento : TipoIE::Mensal, campos_[1]));
    if (registro.detalhe)
        registro.detalhe(ctx_, campos_, LinhaCondia::Movimento);
}

void ImportadorBalancete::novaLinha() {
    auto& q = ctx_.qCondiaTCE;
    const Colunas& c = colunas();
    q.append();
    // The counter belongs to the run and is held by reference: after key 41, this row gets 42.
    q.setField(c.SEQUENCIA, ++ctx_.PK_CondiaTCE);
    q.setField(c.UG, ctx_.CodigoEntidade);
    q.setField(c.BALCO, campos_[1]);
}

const ImportadorBalancete::Colunas& ImportadorBalancete::colunas() {
    if (!colunas_) {
        const auto& q = ctx_.qCondiaTCE;
        colunas_ = Colunas{q.fieldIndex("SEQUENCIA"), q.fieldIndex("UG"),    q.fieldIndex("BALCO"),
                           q.fieldIndex("DATAE"),     q.fieldIndex("DEBIT"), q.fieldIndex("CREDI"),
                           q.fieldIndex("IE")};
    }
    return *colunas_;
}

} // namespace tce::balancete
