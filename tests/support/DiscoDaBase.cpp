/*
 * Measures what a database's disk costs for the benchmarks. It reads the engine's forced-writes
 * flag and its count of written pages through database information items, and turns forced writes
 * on through the embedded engine's services manager. It also times synchronous page writes to a
 * scratch file. ApresentaODisco ties these together: it measures the per-page floor, prints it
 * beside the forced-writes state and returns it in a PisoDoDisco, whose texto scales it by a page
 * count.
 */
#include "support/DiscoDaBase.h"

#include <fcntl.h>
#include <unistd.h>

#include <firebird/Interface.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "db/Attachment.h"
#include "db/ClientLibrary.h"
#include "db/DatabaseInfo.h"
#include "db/ServiceManager.h"
#include "support/TestDatabase.h"

namespace tce::test {

namespace {

// One number of the database's information (isc_info_*), as the engine gives it.
std::int64_t InformacaoDaBase(db::Attachment& conexao, unsigned char item) {
    const auto informacao = db::databaseInfo(conexao, {item});
    const auto encontrada = informacao.find(item);
    // A missing item throws instead of reading as zero, so an absent answer can never pass for
    // forced writes off or for no pages written.
    if (encontrada == informacao.end())
        throw std::runtime_error("the database did not give the information asked for");
    return encontrada->second;
}

} // namespace

void LigaEscritasForcadas(const std::filesystem::path& arquivo) {
    db::ServiceManager(testClient(), embeddedParams(arquivo)).setForcedWrites(true);
}

bool EscritasForcadas(db::Attachment& conexao) { return InformacaoDaBase(conexao, isc_info_forced_writes) != 0; }

std::int64_t PaginasEscritas(db::Attachment& conexao) { return InformacaoDaBase(conexao, isc_info_writes); }

double EscritaSincronaDePaginaMs(const std::filesystem::path& pasta, int vezes, int bytesPorPagina) {
    const std::filesystem::path arquivo = pasta / "escrita_sincrona.tmp";
    // With O_SYNC each pwrite returns only after its data reach the disk, and O_TRUNC starts the
    // file empty.
    const int fd = ::open(arquivo.c_str(), O_CREAT | O_RDWR | O_TRUNC | O_SYNC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + arquivo.string());
    constexpr int Paginas = 256; // the pages written in turn, as a database's are spread over its file
    std::vector<char> pagina(static_cast<std::size_t>(bytesPorPagina), 'x');
    std::vector<double> tempos;
    bool falhou = false;
    // This untimed pass writes all 256 pages once, so the timed writes below overwrite blocks
    // already in the file instead of growing it.
    for (int i = 0; i < Paginas && !falhou; ++i)
        falhou = ::pwrite(fd, pagina.data(), pagina.size(), static_cast<off_t>(i) * bytesPorPagina) < 0;
    for (int i = 0; i < vezes && !falhou; ++i) {
        pagina[0] = static_cast<char>(i);
        // A stride of 37 shares no factor with 256, so the offsets visit every page before one
        // repeats: i=1 gives page 37, i=7 gives 259 % 256 = 3.
        const off_t onde = static_cast<off_t>((i * 37) % Paginas) * bytesPorPagina;
        const auto inicio = std::chrono::steady_clock::now();
        falhou = ::pwrite(fd, pagina.data(), pagina.size(), onde) < 0;
        tempos.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    ::close(fd);
    // The scratch file is removed before the failure check, so a failed write leaves nothing in
    // the folder either.
    std::filesystem::remove(arquivo);
    if (falhou || tempos.empty())
        throw std::runtime_error("cannot write " + arquivo.string());
    // nth_element puts the median at index size/2; for 300 times that is index 150. A single slow
    // flush moves a median far less than a mean.
    std::nth_element(tempos.begin(), tempos.begin() + static_cast<long>(tempos.size() / 2), tempos.end());
    return tempos[tempos.size() / 2];
}

std::string PisoDoDisco::texto(std::int64_t paginas) const {
    char texto[128];
    std::snprintf(texto, sizeof texto, "disk's floor %.2f s (%lld pages written x %.3f ms)", segundos(paginas),
                  static_cast<long long>(paginas), msPorPagina);
    return texto;
}

PisoDoDisco ApresentaODisco(db::Attachment& conexao, const std::filesystem::path& pasta) {
    // The default arguments (300 writes of 8192 bytes) are the figures the printed line states.
    PisoDoDisco piso{EscritaSincronaDePaginaMs(pasta)};
    std::printf("forced writes: %s (one synchronous 8 KiB page write: %.3f ms, the median of 300 in %s)\n",
                EscritasForcadas(conexao) ? "on" : "OFF", piso.msPorPagina, pasta.c_str());
    // The flush makes the line come out before the benchmark's own output, even when stdout is a
    // buffered pipe.
    std::fflush(stdout);
    return piso;
}

} // namespace tce::test
