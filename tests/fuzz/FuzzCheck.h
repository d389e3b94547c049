#pragma once
#include <cstdio>
#include <cstdlib>

// A property of a fuzz target that must hold for every input. A failure prints the condition
// and aborts, which libFuzzer reports as a crash (and the corpus replay as a failed test).
#define FUZZ_CHECK(condicao)                                                                       \
    do {                                                                                           \
        if (!(condicao)) {                                                                         \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condicao);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The fuzz entry function that every target defines.
#define FUZZ_ENTRY extern "C" int LLVMFuzzerTestOneInput(const unsigned char* dados, std::size_t tamanho)
