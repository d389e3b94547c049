#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace tce::db { class Attachment; }

namespace tce::test {

// A year database like the product's, and what its disk costs. The tests' templates are created
// with forced writes off (written through the system's cache, for speed); a product's year
// database has them on: the engine waits for the disk at every page it writes. The benchmarks run
// on such databases and set their figures beside the disk's floor: the pages the engine wrote
// times one synchronous page write on the same disk.

// Forced writes on for the database file `arquivo` (through the services manager of the embedded
// engine); nothing may hold it attached in another process.
void LigaEscritasForcadas(const std::filesystem::path& arquivo);
// Whether the engine writes the database of `conexao` with forced writes.
bool EscritasForcadas(db::Attachment& conexao);
// The pages the engine has written to the database of `conexao` since it opened it (every
// connection of this process to that file counts).
std::int64_t PaginasEscritas(db::Attachment& conexao);

// One synchronous write of a page of `bytesPorPagina` to a file in `pasta` (opened as the engine
// opens a database with forced writes: each write reaches the disk before it returns), the median
// of `vezes` writes, in ms.
double EscritaSincronaDePaginaMs(const std::filesystem::path& pasta, int vezes = 300, int bytesPorPagina = 8192);

// The disk's floor of a piece of work, measured in the same run: the pages it wrote and one
// synchronous page write.
struct PisoDoDisco {
    double msPorPagina = 0;

    double segundos(std::int64_t paginas) const { return static_cast<double>(paginas) * msPorPagina / 1000.0; }
    // "disk's floor 1.23 s (4400 pages written x 0.280 ms)".
    std::string texto(std::int64_t paginas) const;
};

// "forced writes: on (one synchronous 8 KiB page write: 0.280 ms, the median of 300 in <folder>)",
// the line a benchmark prints first, after checking the database of `conexao`; the floor it
// measured.
PisoDoDisco ApresentaODisco(db::Attachment& conexao, const std::filesystem::path& pasta);

} // namespace tce::test
