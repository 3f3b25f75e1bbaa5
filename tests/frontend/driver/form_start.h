#ifndef FAROVI_TESTS_FORM_START_H
#define FAROVI_TESTS_FORM_START_H

#include <QString>

class TForm1;

// Shows the window and waits until its activation handler has run: the
// panel caption has left its initial text or the window has closed.
bool ShowAndActivate(TForm1& form);

// The texts of the front end, written out here again so that a changed
// byte in the program shows up as a failure.
namespace Expected {
inline constexpr char UpdatingMessage[] = "Actualização POIs:";
inline constexpr char UpdateModeMessage[] =
    "Já existe o ficheiro \"iGO.db\". Vai ser feita uma actualização.";
inline constexpr char DecodeFailedMessage[] =
    "Não foi possível ler a base de dados \"iGO.db\". O programa vai encerrar.";
inline constexpr char NamingRuleMessage[] =
    "O Nome da Categoria deve ser igual ao Nome do ficheiro (sem extensão) a converter";
inline constexpr char MissingFilesMessage[] =
    "Os Ficheiros a converter não estão todos no directório actual. O programa vai encerrar.";
inline constexpr char ReviewHeading[] = "Gerado o ficheiro \".kml\". Pressione Gravar para converter.";
inline constexpr char SuccessMessage[] = "TERMINOU COM ÊXITO. PRESSIONE OK PARA TERMINAR.";
inline constexpr char ConversionFailedMessage[] =
    "A conversão falhou. A base de dados \"iGO.db\" não foi alterada.";
inline constexpr char ToolNotFoundMessage[] =
    "Não foi encontrado o conversor \"lumtra\" (procurado junto do Farovi e no PATH). O programa vai encerrar.";
inline constexpr char CancelledMessage[] =
    "A conversão foi cancelada. A base de dados \"iGO.db\" não foi alterada.";
inline constexpr char PanelInitial[] = "Pontos de Interesse";
inline constexpr char PanelUpdate[] = "Actualização dos POIs";
inline constexpr char PanelNewDatabase[] = "Nova Base de Dados";

// The success message with the line about the database of the working
// directory (named databaseName there) holding groups and points, as "1
// grupo", "2 pontos".
QString SuccessWithContent(int groups, int points, const QString& databaseName = QStringLiteral("igo.db"));
}  // namespace Expected

#endif
