/*
 * Builds the Portuguese message box for a database, conversion, access-violation or other error
 * from the English text of the exception. Database and other errors run through constant tables of
 * phrase rules, tried in order. The first rule whose tests hold either supplies a fixed text or
 * calls a compose function, which cuts names out of the message through MessageChars and splices
 * them between Portuguese pieces. Rules made with structure() show the structure-error caption,
 * and the rest show "Atenção".
 */
#include "errors/AppExceptionTexts.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/TrimText.h"
#include "errors/MessageChars.h"

namespace tce::errors {
namespace {

// ---------------------------------------------------------------------------------------------
// Text pieces
// ---------------------------------------------------------------------------------------------

constexpr std::string_view Q = "\"";
// Separator between the pieces of composed messages, the same one the fixed texts use between
// lines.
constexpr std::string_view CR = "\r";

// Advice appended to structure errors: kT2 follows a missing field, table or column, and kT3 a
// changed field type. kC1 closes the missing-field message, kC2 the type change, kC3 the missing
// table and kC4 the missing column.
constexpr std::string_view kT1 = "Atualize a estrutura dos arquivos!!!";
constexpr std::string_view kT2 =
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!";
constexpr std::string_view kT3 = "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                                 "\"Correção da Estrutura\"!!!";
constexpr std::string_view kC1 = "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                                 "\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.";
constexpr std::string_view kC2 =
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site.";
constexpr std::string_view kC3 = "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                                 "\"TABDEF\" pelo atualizador automático ou pela internet no site. ";
constexpr std::string_view kC4 = "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                                 "\"TABDEF\" através do módulo \"atualizador automático via internet\" ou pelo site.";

// This prefix and kConnectionFailure and kOtherError below are followed directly by the
// exception's own text, with no separator added; after kAccessViolation the message comes after
// its two closing line breaks.
constexpr std::string_view kConversion = "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                                         "faixa permitida! O seguinte Erro Ocorreu:";
constexpr std::string_view kAccessViolation =
    "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você está "
    "operando\r e contate seu representante...\r\r";
constexpr std::string_view kConnectionFailure = "FALHA DE CONEXÃO. TENTE NOVAMENTE!!";
constexpr std::string_view kOtherError = "O seguinte erro ocorreu...\rErro:";

// Appends every piece in turn through a fold expression, so each piece must be something
// std::string::append accepts.
template <typename... Pieces>
std::string concat(const Pieces&... pieces) {
    std::string out;
    (out.append(pieces), ...);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Names cut out of the message
// ---------------------------------------------------------------------------------------------

// "qDespes: Field 'VALOR' not found": the field between the quotes after "Field".
std::string quotedFieldAfterField(const MessageChars& m) {
    // With positions counting from 1, "qDespes: Field 'VALOR' not found" has "Field" at 10.
    // Reading starts at 17, just past the opening quote, and stops at the closing quote, giving
    // VALOR.
    return m.copyUntil(static_cast<long long>(m.pos("Field")) + 7, U'\'');
}

// The dataset before ": Field".
std::string datasetBeforeField(const MessageChars& m) {
    // In the same message "Field" at 10 gives a length of 7 from the first character, "qDespes",
    // which leaves out ": ".
    return m.copy(1, static_cast<long long>(m.pos("Field")) - 3);
}

std::string fieldNamedTo(std::string_view name) {
    if (name == "PercConsumo") return "Percentual de Consumo";
    if (name == "PercPerda") return "Percentual da Perda";
    return std::string(name);
}

// ---------------------------------------------------------------------------------------------
// Messages composed from the error's message
// ---------------------------------------------------------------------------------------------

std::string structureFieldNotFound(const MessageChars& m, std::string_view) {
    // The rule has already found "Field" and "NOT FOUND", so the offsets here start from a real
    // position.
    return concat(std::string_view("O Campo "), Q, quotedFieldAfterField(m), Q,
                  std::string_view(" não foi encontrado na tabela "), datasetBeforeField(m), std::string_view("!! "),
                  CR, kT1, CR, kT2, CR, CR, kC1);
}

std::string structureFieldType(const MessageChars& m, std::string_view) {
    return concat(std::string_view("O Tipo do Campo "), Q, quotedFieldAfterField(m), Q,
                  std::string_view(" foi modificado !!  "), CR, kT1, CR, kT3, CR, CR, kC2);
}

std::string fieldMustBeFilled(std::string_view name) {
    return concat(std::string_view("O Campo "), name, std::string_view(" deve ser preenchido!!"));
}

// "Field 'NOME' must have a value": the text from the seventh character to the blank before the phrase.
std::string fieldMustHaveValue(const MessageChars& m, std::string_view) {
    // "Field 'NOME' must have a value" has the phrase at 14, so 6 characters are copied from the
    // seventh: 'NOME' with its quotes.
    return fieldMustBeFilled(m.copy(7, static_cast<long long>(m.pos("must have a value")) - 8));
}

// "Field value required. Field: NOME": the text after "Field: ".
std::string fieldValueRequired(const MessageChars& m, std::string_view) {
    const auto p = static_cast<long long>(m.pos("Field:"));
    // "Field value required. Field: NOME" has "Field:" at 23, so reading starts at 30, the N of
    // NOME.
    return fieldMustBeFilled(m.copy(p + 7, p + 27));
}

// "Table does not exist. File: X.DB": the rest after "File: ".
std::string tableDoesNotExist(const MessageChars& m, std::string_view) {
    const auto p = static_cast<long long>(m.pos("File: "));
    // pos gives 0 when "File: " is absent, and the name is then left empty. In "Table does not
    // exist. File: X.DB" it gives 23, and reading from 29 to the end yields X.DB.
    const std::string name = p == 0 ? std::string() : m.copy(p + 6, static_cast<long long>(m.length()));
    return concat(std::string_view("O Arquivo não existe. -> "), name);
}

// Used when "Key violation" is only part of the message; the exact message is caught earlier by a
// fixed rule with a warning icon.
std::string keyViolationWithMessage(const MessageChars&, std::string_view message) {
    return concat(std::string_view("Violação de chave primária! Código já existe! Verifique! \r"), message);
}

// "12.5 is not a valid value for field 'Desconto'. The allowed range is 0 to 10".
std::string valueOutOfRange(const MessageChars& m, std::string_view) {
    constexpr std::string_view kPhrase = "is not a valid value for field";
    constexpr std::string_view kRange = "The allowed range is";
    // For "12.5 is not a valid value for field 'Desconto'. The allowed range is 0 to 10", s is 6,
    // so value is the 5 characters before it, "12.5 ". The 30-character phrase puts the field 32
    // past s, at 38, and r of 49 leaves 49 - 6 - 35 = 8 characters, Desconto.
    const auto s = static_cast<long long>(m.pos(kPhrase));
    const auto r = static_cast<long long>(m.pos(kRange));
    const std::string value = m.copy(1, s - 1);
    const std::string field = m.copy(s + 32, r - s - 35);
    std::string low;
    std::string high;
    // Without the range sentence r is 0 and both bounds stay empty. The search for "to" starts
    // past "The allowed range is", so the "to" inside a field name such as Desconto is not taken.
    if (r != 0) {
        const auto boundsStart = r + static_cast<long long>(kRange.size());
        const auto to = static_cast<long long>(m.pos("to", static_cast<std::size_t>(boundsStart)));
        if (to != 0) {
            // In the example boundsStart is 69 and "to" is at 72, so low is " 0 " and high is
            // everything from 74, " 10"; both are trimmed below.
            low = m.copy(boundsStart, to - boundsStart);
            high = m.copy(to + 2, static_cast<long long>(m.length()));
        }
    }
    // For the example this gives "O Valor Informado de: <12.5%> é Inválido!!  O Valor do Campo
    // <Desconto>  deve estar entre  <0>  e  <10%>".
    return concat(std::string_view("O Valor Informado de: <"), trimView(value),
                  std::string_view("%> é Inválido!!  O Valor do Campo  <"), fieldNamedTo(trimView(field)),
                  std::string_view(">  deve estar entre  <"), trimView(low), std::string_view(">  e  <"),
                  trimView(high), std::string_view("%>"));
}

std::string connectionFailure(const MessageChars&, std::string_view message) {
    return concat(kConnectionFailure, message);
}

// "Table unknown\nCONDIA_TCE": the line after the phrase.
std::string structureTableUnknown(const MessageChars& m, std::string_view) {
    // The phrase is 13 characters long, so +14 skips it and the one separator after it. "Table
    // unknown\nCONDIA_TCE" yields CONDIA_TCE, read up to the next line break.
    const std::string table = m.copyUntil(static_cast<long long>(m.posAnyCase("TABLE UNKNOWN")) + 14, U'\n');
    return concat(std::string_view("A Tabela "), Q, table, Q,
                  std::string_view(" não foi encontrada no banco de dados !! "), CR, kT1, CR, kT2, CR, CR, kC3);
}

// "Column unknown\nNOME": the line after "UNKNOWN", at most 19 999 characters.
std::string structureColumnUnknown(const MessageChars& m, std::string_view) {
    // "Column unknown\nNOME" has UNKNOWN at 8, so reading starts at 16, past the line break, and
    // copies NOME, at most 19 999 characters.
    const std::string column = m.copyUntil(static_cast<long long>(m.posAnyCase("UNKNOWN")) + 8, U'\n', 19999);
    return concat(std::string_view("O Campo "), Q, column, Q, std::string_view(" não foi encontrado na tabela !! "),
                  CR, kT1, CR, kT2, CR, CR, kC4);
}

std::string otherError(const MessageChars&, std::string_view message) { return concat(kOtherError, message); }

// ---------------------------------------------------------------------------------------------
// Phrase rules: the first whose tests all hold decides
// ---------------------------------------------------------------------------------------------

enum class Test { None, Contains, ContainsAnyCase, Is };

// One test on the message. The default None always holds, so a rule whose second condition is
// unset depends on its first alone.
struct Condition {
    Test test = Test::None;
    std::string_view phrase;
};

using Compose = std::string (*)(const MessageChars&, std::string_view message);

// One row of the rule tables. compose, when set, takes precedence over fixedText, and caption and
// icon default to Atenção and Information.
struct PhraseRule {
    Condition first;
    Condition second;
    std::string_view fixedText; // the text shown, unless `compose` builds it
    Compose compose = nullptr;
    std::string_view caption = kCaptionAtencao;
    DialogKind icon = DialogKind::Information;
};

constexpr Condition contains(std::string_view phrase) { return {Test::Contains, phrase}; }
constexpr Condition containsAnyCase(std::string_view phrase) { return {Test::ContainsAnyCase, phrase}; }
constexpr Condition is(std::string_view phrase) { return {Test::Is, phrase}; }

// Builders that keep the tables short: fixed and composed leave the second condition as None, and
// structure adds the structure-error caption.
constexpr PhraseRule fixed(Condition condition, std::string_view text) { return {condition, {}, text}; }
constexpr PhraseRule composed(Condition condition, Compose compose) { return {condition, {}, {}, compose}; }
constexpr PhraseRule structure(Condition first, Condition second, Compose compose) {
    return {first, second, {}, compose, kCaptionErroEstrutura};
}

// Order decides, because the first match wins. The exact "Key violation" rule takes precedence
// over the later composed one only for that exact message, and the connection-failure test comes
// last, after every more specific phrase.
constexpr std::array kDatabaseRules{
    structure(contains("Field"), containsAnyCase("NOT FOUND"), structureFieldNotFound),
    structure(contains("Field"), containsAnyCase("IS NOT OF THE EXPECTED TYPE"), structureFieldType),
    PhraseRule{is("Key violation"), {}, "Não foi possível inserir este Registro. Violação de Chave!!", nullptr,
               kCaptionAtencao, DialogKind::Warning},
    fixed(is("Master has detail records. Cannot delete or modify."),
          "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e "
          "tente novamente..."),
    fixed(contains("a valid date"), "Data inválida, favor redigitá-la."),
    composed(contains("must have a value"), fieldMustHaveValue),
    fixed(contains("Record locked by another user"),
          "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais "
          "tarde."),
    fixed(is("Record/Key deleted"), "Este registro foi excluído por outro usuário!!"),
    composed(contains("Field value required"), fieldValueRequired),
    fixed(is("Cannot perform this operation on a closed dataset"),
          "Um Arquivo utilizado por esta janela não está Aberto!!"),
    fixed(contains("There is no default printer currently selected"),
          "ATENÇÃO! Não existe impressora instala ou definida como padrão."),
    composed(contains("Table does not exist"), tableDoesNotExist),
    fixed(contains("Dataset not in edit or insert mode"), "O Arquivo não está em modo edição ou inserção!!"),
    fixed(contains("Cannot focus a disable"), "Não é possível focar uma janela invisível ou inexistente!!"),
    fixed(contains("empty dataset"), "Operação inválida em uma tabela vazia!!"),
    fixed(contains("Circular datalinks are not"), "Ocorreu um Circular Datalink!!"),
    fixed(contains("is not a valid floating point"), "Número inválido favor redigitá-lo!"),
    composed(contains("Key violation"), keyViolationWithMessage),
    fixed(contains("Invalid input value."),
          "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"),
    composed(contains("is not a valid value for field"), valueOutOfRange),
    composed(containsAnyCase("UNABLE TO COMPLETE"), connectionFailure),
};

// Rules for errors outside the database class; the connection-failure phrase is repeated so it is
// also recognised there.
constexpr std::array kOtherRules{
    structure(containsAnyCase("TABLE UNKNOWN"), {}, structureTableUnknown),
    structure(containsAnyCase("COLUMN UNKNOWN"), {}, structureColumnUnknown),
    composed(containsAnyCase("UNABLE TO COMPLETE"), connectionFailure),
};

// Is compares the whole raw message, exactly and with case, while the contains tests go through
// MessageChars.
bool holds(const Condition& condition, const MessageChars& m, std::string_view message) {
    switch (condition.test) {
    case Test::None:
        return true;
    case Test::Contains:
        return m.contains(condition.phrase);
    case Test::ContainsAnyCase:
        return m.containsAnyCase(condition.phrase);
    case Test::Is:
        return message == condition.phrase;
    }
    return false;
}

// Returns a pointer into the static table, valid for the whole run, or nullptr when no rule holds.
template <std::size_t N>
const PhraseRule* firstMatch(const std::array<PhraseRule, N>& rules, const MessageChars& m,
                             std::string_view message) {
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const PhraseRule& r) {
        return holds(r.first, m, message) && holds(r.second, m, message);
    });
    return rule == rules.end() ? nullptr : &*rule;
}

ErrorDialog dialogOf(const PhraseRule& rule, const MessageChars& m, std::string_view message) {
    // A composing rule gets both the prepared characters and the raw message, because some compose
    // functions only append the latter.
    std::string text = rule.compose ? rule.compose(m, message) : std::string(rule.fixedText);
    return {std::string(rule.caption), std::move(text), rule.icon};
}

ErrorDialog atencao(std::string text) { return {kCaptionAtencao, std::move(text), DialogKind::Information}; }

} // namespace

std::optional<ErrorDialog> databaseErrorDialog(std::string_view message) {
    const MessageChars m(message);
    if (const PhraseRule* rule = firstMatch(kDatabaseRules, m, message)) return dialogOf(*rule, m, message);
    // Only here can a database error show no box: no rule matched and there is no text.
    if (message.empty()) return std::nullopt;
    return atencao(std::string(message));
}

ErrorDialog conversionErrorDialog(std::string_view message) { return atencao(concat(kConversion, message)); }

std::optional<ErrorDialog> accessViolationDialog(std::string_view message, bool debuggerAttached) {
    // Without a debugger an access violation shows nothing.
    if (!debuggerAttached) return std::nullopt;
    return atencao(concat(kAccessViolation, message));
}

// Always returns a box: the text of the matching rule, or the kOtherError prefix followed by the
// message, even when the message is empty.
ErrorDialog otherErrorDialog(std::string_view message) {
    const MessageChars m(message);
    if (const PhraseRule* rule = firstMatch(kOtherRules, m, message)) return dialogOf(*rule, m, message);
    return atencao(otherError(m, message));
}

} // namespace tce::errors
