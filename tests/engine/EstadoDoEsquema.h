#pragma once
#include <map>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/Statement.h"

namespace tce::test {

// What the schema switches leave behind, read from the system tables.

// Every user trigger (the product's and the key triggers): name -> inactive.
inline std::map<std::string, bool> GatilhosInativos(db::Attachment& conexao) {
    std::map<std::string, bool> estado;
    for (const auto& linha : db::Statement(conexao, "SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_INACTIVE "
                                                    "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                                    "AND RDB$TRIGGER_NAME NOT STARTING WITH 'CHECK_'")
                                 .fetchAll())
        estado[linha.at(0).asText()] = linha.at(1).asInteger() == 1;
    return estado;
}

// The names of the user triggers that are inactive.
inline std::vector<std::string> NomesInativos(db::Attachment& conexao) {
    std::vector<std::string> nomes;
    for (const auto& [nome, inativo] : GatilhosInativos(conexao))
        if (inativo)
            nomes.push_back(nome);
    return nomes;
}

// The check constraints of VIEWLIQ and DESSUB: "TABLE.NAME" -> its definition as stored.
inline std::map<std::string, std::string> RestricoesDeValor(db::Attachment& conexao) {
    std::map<std::string, std::string> restricoes;
    for (const auto& linha :
         db::Statement(conexao,
                       "SELECT DISTINCT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$CONSTRAINT_NAME), "
                       "CAST(T.RDB$TRIGGER_SOURCE AS VARCHAR(500)) FROM RDB$RELATION_CONSTRAINTS R "
                       "JOIN RDB$CHECK_CONSTRAINTS C ON C.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
                       "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = C.RDB$TRIGGER_NAME "
                       "WHERE R.RDB$CONSTRAINT_TYPE = 'CHECK' AND R.RDB$RELATION_NAME IN ('VIEWLIQ', 'DESSUB')")
             .fetchAll())
        restricoes[linha.at(0).asText()] = linha.at(1).asText();
    return restricoes;
}

// The two constraints as the product defines them.
inline const std::map<std::string, std::string>& RestricoesDoProduto() {
    static const std::map<std::string, std::string> restricoes = {
        {"DESSUB.VALOR_MENOR_ANULADO", "check ((CAST(VADEM AS NUMERIC(14,2))-CAST(ANULA AS NUMERIC(14,2))>=0))"},
        {"VIEWLIQ.VALOR__MENOR_ANULADO", "check (CAST(VADEM AS NUMERIC(14,2))-CAST(ANULA AS NUMERIC(14,2))>=0)"},
    };
    return restricoes;
}

// The five triggers the year schema creates inactive and that only the switch-on list names.
inline const std::vector<std::string>& GatilhosCriadosInativos() {
    static const std::vector<std::string> nomes = {"TI_DESCSUB_DESCO", "TI_TRANSFENTIDADE", "TU_DESCSUB",
                                                   "TU_DESCSUB_DESCO", "TU_TRANSFENTIDADE"};
    return nomes;
}

} // namespace tce::test
