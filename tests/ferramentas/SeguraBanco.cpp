// Holds a database file open with the embedded engine, as another program on the workstation
// would: attaches to argv[1], writes "pronto" on its standard output and waits until its standard
// input is closed. The embedded engine then refuses the file to every other process.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "db/Attachment.h"
#include "db/ClientLibrary.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: segura_banco <arquivo.fdb>\n";
        return 2;
    }
    try {
        tce::db::ConnectionParams parametros;
        parametros.database = argv[1];
        parametros.user = "SYSDBA";
        tce::db::Attachment conexao(tce::db::ClientLibrary::load(), parametros);
        std::cout << "pronto" << std::endl;
        std::string resto;
        while (std::getline(std::cin, resto)) {
        }
        conexao.detach();
        return 0;
    } catch (const std::exception& erro) {
        std::cerr << erro.what() << '\n';
        return 1;
    }
}
