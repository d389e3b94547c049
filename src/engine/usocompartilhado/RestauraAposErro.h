#pragma once

namespace tce {

namespace db { class Attachment; }
class MarcaTravada;

// Inside the handler of an error of a run or an undo under its mark: the database put back as the
// run leaves it at its end and the mark removed (RestauraEEncerra). When that fails too, the mark
// stays for the next start, and the run's own error (the first one, not the restoration's) is
// thrown again with TextoRestauraNoProximoInicio after its text, of its kind where the error
// handler tells kinds apart (a database error stays one, a conversion error keeps its place).
// Returns, the caller rethrowing its error, when the database was put back.
void RestauraAposErro(db::Attachment& conexao, MarcaTravada& marca);

} // namespace tce
