/*
 * Defines the three year descriptions. 2017 offers only the trial balance, with plain XML account
 * columns and the FONGRUPO/FONCODIGO source rule. 2018 and 2019 add the execution kind and the
 * month-13 opening, and take CODIGO_TCE before CONTA_XML when it is not null.
 */
#include "import/DescricaoAno.h"

namespace tce {

namespace {

constexpr std::string_view ContaXml =
    "DESCON.CONTA_XML, DESCON.DV_CONTA_XML, DESCON.AGENCIA_XML, DESCON.DVAGENCIA_XML ";
constexpr std::string_view ContaXmlOuCodigoTce =
    "COALESCE(DESCON.CODIGO_TCE, DESCON.CONTA_XML) AS CONTA_XML, DESCON.DV_CONTA_XML, "
    "DESCON.AGENCIA_XML, DESCON.DVAGENCIA_XML ";

} // namespace

const DescricaoAno DescricaoAno2017{2017, false, false, ContaXml, true};
const DescricaoAno DescricaoAno2018{2018, true, true, ContaXmlOuCodigoTce, false};
const DescricaoAno DescricaoAno2019{2019, true, true, ContaXmlOuCodigoTce, false};

} // namespace tce
