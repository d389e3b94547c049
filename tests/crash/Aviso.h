#pragma once
// How a second process of a crash test tells the test where it is: one word a line on its
// standard output, written at once (the test may kill it right after).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace tce::test {

inline void Avisar(std::string_view palavra) {
    const std::string linha = std::string(palavra) + "\n";
    if (::write(STDOUT_FILENO, linha.data(), linha.size()) != static_cast<ssize_t>(linha.size()))
        std::perror("write");
}

} // namespace tce::test
