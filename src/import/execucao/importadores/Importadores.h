#pragma once
#include "import/execucao/importadores/Importacao.h"

// The importers of the execution files, one per record type that does more than read its columns,
// by family. Each follows the common rules of RegrasRegistro.h; the header records clear the
// record context and start their group (IniciaGrupo) right after their columns are read.
namespace tce::execucao {

// EMP.CSV and ANL.CSV: commitments, reinforcements and cancellations (ImportadoresEmpenho.cpp).
void Empenho(Importacao&, const Registro&);
void EmpenhoPorFonte(Importacao&, const Registro&);
void EmpenhoPorCredor(Importacao&, const Registro&);
void ReforcoEmpenho(Importacao&, const Registro&);
void EmpAnulacao(Importacao&, const Registro&);
void EmpAnulacaoPorFonte(Importacao&, const Registro&);

// RSP.CSV: commitments of earlier years (ImportadoresRestos.cpp).
void Restos(Importacao&, const Registro&);
void RestosPorFonte(Importacao&, const Registro&);
void RestosPorCredor(Importacao&, const Registro&);

// LQD.CSV and ALQ.CSV: liquidations and their cancellations (ImportadoresLiquidacao.cpp).
void Liquidacao(Importacao&, const Registro&);
void LiquidacaoPorFonte(Importacao&, const Registro&);
void LiqAnulacao(Importacao&, const Registro&);
void LiqAnulacaoPorFonte(Importacao&, const Registro&);

// OPS.CSV and AOP.CSV: payment orders and their cancellations (ImportadoresPagamento.cpp).
void Pagamento(Importacao&, const Registro&);
void PagamentoPorFonte(Importacao&, const Registro&);
void MovimentacaoOrdemPag(Importacao&, const Registro&);
void RetencoesCompensacoes(Importacao&, const Registro&);
void PagAnulacao(Importacao&, const Registro&);
void PagAnulacaoPorFonte(Importacao&, const Registro&);

// EXT.CSV and AEX.CSV: extra-budgetary movement (ImportadoresExtra.cpp).
void Extra(Importacao&, const Registro&);
void PagamentosExtra(Importacao&, const Registro&);
void MovimOrdemPagamentoExtra(Importacao&, const Registro&);
void Retencoes(Importacao&, const Registro&);
void PagamentoExtraAnulado(Importacao&, const Registro&);

// CTB.CSV: bank accounts and transfers (ImportadoresContaBancaria.cpp).
void SaldoContaBancariaPorFonte(Importacao&, const Registro&);
void MovimentacaoContaBancaria(Importacao&, const Registro&);

// REC.CSV and ARC.CSV: revenue and its reversals (ImportadoresReceita.cpp).
void Receita(Importacao&, const Registro&);
void ReceitaPorFonte(Importacao&, const Registro&);
void EstornoReceita(Importacao&, const Registro&);
void EstornoReceitaPorFonte(Importacao&, const Registro&);

} // namespace tce::execucao
