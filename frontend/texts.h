#ifndef FAROVI_TEXTS_H
#define FAROVI_TEXTS_H

// What the front end shows, byte for byte (UTF-8 source; shown through
// QString::fromUtf8). Users of the program know these texts: keep them.

// The caption of every message and error box.
inline constexpr char ApplicationTitle[] = "Farovi";
inline constexpr char FormCaption[] = "POI's: Farovi";

inline constexpr char PanelInitialCaption[] = "Pontos de Interesse";
inline constexpr char PanelUpdateCaption[] = "Actualização dos POIs";
inline constexpr char PanelNewDatabaseCaption[] = "Nova Base de Dados";

inline constexpr char CategoriesButtonCaption[] = "C A T E G O R I A S";
inline constexpr char CategoriesButtonHint[] = "Entre as Categorias a criar";
inline constexpr char ConvertButtonCaption[] = "CONVERTER";
inline constexpr char ConvertButtonHint[] = "Conversão de Dados";
inline constexpr char ExitButtonCaption[] = "S A I R";
inline constexpr char ArrowCaption[] = "- - ->";

// Start-up in update mode.
inline constexpr char UpdatingMessage[] = "Actualização POIs:";
inline constexpr char UpdateModeMessage[] =
    "Já existe o ficheiro \"iGO.db\". Vai ser feita uma actualização.";
inline constexpr char DecodeFailedMessage[] =
    "Não foi possível ler a base de dados \"iGO.db\". O programa vai encerrar.";

// Category entry.
inline constexpr char CountCaption[] = "Categorias de POIs";
inline constexpr char CountPrompt[] = "Quantas Categorias a criar? (1 a 10)";
inline constexpr char NamingRuleMessage[] =
    "O Nome da Categoria deve ser igual ao Nome do ficheiro (sem extensão) a converter";
inline constexpr char NameCaption[] = "Entrada de Categorias:";
inline constexpr char NamePrompt[] = "Nome da Categoria ";  // followed by the number
inline constexpr char MissingFilesMessage[] =
    "Os Ficheiros a converter não estão todos no directório actual. O programa vai encerrar.";
// %1: the text typed as the count.
inline constexpr char InvalidIntegerMessage[] = "'%1' is not a valid integer value.";

// Conversion.
inline constexpr char SuccessMessage[] = "TERMINOU COM ÊXITO. PRESSIONE OK PARA TERMINAR.";
inline constexpr char ConversionFailedMessage[] =
    "A conversão falhou. A base de dados \"iGO.db\" não foi alterada.";

// Failures that leave the files as they were. %1: the system's reason.
inline constexpr char UpdatePreparationFailedMessage[] =
    "Não foi possível preparar a actualização (%1). O programa vai encerrar.";
inline constexpr char KmlWriteFailedMessage[] =
    "Não foi possível escrever o ficheiro \"iGO.kml\" (%1). A base de dados \"iGO.db\" não foi alterada.";

// The folder's files changed under the running program.
inline constexpr char FolderChangedMessage[] =
    "Os ficheiros desta pasta mudaram desde que o programa abriu. Nada foi alterado; abra o programa de novo.";

// Start-up. %1: the folder or file named on the command line.
inline constexpr char AlreadyOpenMessage[] = "O Farovi já está aberto nesta pasta.";
inline constexpr char FolderNotFoundMessage[] =
    "Não foi possível abrir a pasta \"%1\". O programa vai encerrar.";
// The second paragraph of MissingFilesMessage. %1: the missing files, each
// in double quotes; %2: the folder.
inline constexpr char MissingFilesDetail[] = "Em falta na pasta \"%2\": %1";

// The converter cannot be run at all.
inline constexpr char ToolNotFoundMessage[] =
    "Não foi encontrado o conversor \"lumtra\" (procurado junto do Farovi e no PATH). O programa vai encerrar.";
// The buttons of a question: yes, no.
inline constexpr char YesButtonCaption[] = "Sim";
inline constexpr char NoButtonCaption[] = "Não";
// The progress dialog. %1 and %2: points written so far and in all.
inline constexpr char CancelButtonCaption[] = "Cancelar";
inline constexpr char PointsWrittenLine[] = "A gravar os pontos: %1 de %2";
inline constexpr char CancelledMessage[] =
    "A conversão foi cancelada. A base de dados \"iGO.db\" não foi alterada.";
// The line under the success message. %1 and %2: the counts as below; %3: the
// database's full path.
inline constexpr char DatabaseContentLine[] = "A base de dados tem agora %1 e %2: \"%3\"";
inline constexpr char OneGroup[] = "1 grupo";
inline constexpr char GroupCount[] = "%1 grupos";
inline constexpr char OnePoint[] = "1 ponto";
inline constexpr char PointCount[] = "%1 pontos";

// The review of the points before they are stored, shown once the KML file
// is written, before the converter runs.
inline constexpr char ReviewHeading[] = "Gerado o ficheiro \".kml\". Pressione Gravar para converter.";
inline constexpr char ReviewStoreButton[] = "Gravar";
inline constexpr char ReviewBackButton[] = "Voltar";
// %1: the category's name; %2: its file; %3: its points as OnePoint or PointCount.
inline constexpr char ReviewCategoryLine[] = "Categoria \"%1\", ficheiro \"%2\": %3";
// %1: the number of flagged points.
inline constexpr char ReviewOneFlagged[] = "1 ponto com aviso";
inline constexpr char ReviewFlaggedCount[] = "%1 pontos com aviso";
inline constexpr char ReviewColumnName[] = "Nome";
inline constexpr char ReviewColumnLatitude[] = "Latitude";
inline constexpr char ReviewColumnLongitude[] = "Longitude";
inline constexpr char ReviewColumnLine[] = "Linha";
inline constexpr char ReviewColumnFlag[] = "Aviso";
inline constexpr char ReviewSkippedTitle[] = "Registos ignorados:";
inline constexpr char ReviewNoneSkipped[] = "Registos ignorados: nenhum.";
// %1: the line; %2: the reason.
inline constexpr char ReviewSkippedEntry[] = "linha %1: %2";
inline constexpr char ReviewSkippedLineOnly[] = "linha %1";
inline constexpr char ReviewUpdateTitle[] = "O que a actualização faz";
// %1, %2: groups and points before (OneGroup/GroupCount, OnePoint/PointCount); %3, %4: after.
inline constexpr char ReviewBeforeAfter[] = "Antes: %1 e %2. Depois: %3 e %4.";
// %1: the group's name; %2: its points, as OnePoint or PointCount.
inline constexpr char ReviewReplacedLine[] = "O grupo \"%1\" é substituído; saem %2:";
// The picture's name for screen readers; its scale bar (%1: the length).
inline constexpr char ReviewMapLabel[] = "Mapa dos pontos";
inline constexpr char ScaleBarKm[] = "%1 km";
inline constexpr char ScaleBarMetres[] = "%1 m";
// The reasons of a flag. %1 in FlagFarText: the outlier distance in km; in
// FlagTwinText: the line of the first occurrence.
inline constexpr char FlagAtZeroText[] = "Na posição 0,0";
inline constexpr char FlagFarText[] = "Longe dos outros pontos (a mais de %1 km do ponto mediano)";
inline constexpr char FlagSwappedText[] = "Latitude e longitude trocadas?";
inline constexpr char FlagTwinText[] = "Repetido: mesmo nome e posição que a linha %1";
// The category files. %1: the file's name ("Praias.csv").
inline constexpr char CsvUnreadableMessage[] =
    "Não foi possível ler o ficheiro \"%1\" (%2). Nada foi alterado.";  // %2: the system's reason
// %2: the first record's fields, each in double quotes.
inline constexpr char CsvUnknownColumnsMessage[] =
    "O ficheiro \"%1\" tem colunas que o Farovi não reconhece (%2). Nada foi alterado.";
// %2 and %3: the names of the longitude and latitude columns.
inline constexpr char CsvNotDegreesMessage[] =
    "O ficheiro \"%1\" não tem coordenadas em graus (colunas \"%2\" e \"%3\"). Nada foi alterado.";
// %2: the name of the one column that holds both.
inline constexpr char CsvNotDegreesInColumnMessage[] =
    "O ficheiro \"%1\" não tem coordenadas em graus (coluna \"%2\"). Nada foi alterado.";
// A file without a header line.
inline constexpr char CsvNotDegreesWithoutHeaderMessage[] =
    "O ficheiro \"%1\" não tem coordenadas em graus (primeira e segunda colunas). Nada foi alterado.";
inline constexpr char CsvNoPointMessage[] =
    "O ficheiro \"%1\" não tem nenhum ponto que se possa ler. Nada foi alterado.";
// A point of a file without a name column. %1: the category; %2: the record's
// number in the file, from 1.
inline constexpr char UnnamedPointName[] = "%1 %2";
// Why a record gave no point.
inline constexpr char NoCoordinatesReason[] = "sem coordenadas";
inline constexpr char NotANumberReason[] = "não é um número";
inline constexpr char OutOfRangeReason[] = "fora dos limites";
inline constexpr char UnclosedQuoteReason[] = "aspas por fechar";
inline constexpr char AmbiguousDecimalCommaReason[] = "vírgula decimal ambígua";
// The records skipped, before anything is written. %1: their number; in the
// entries %1, %2 and %3: file name, the line where the record starts, reason;
// after the first ones listed, %1: the number of the rest.
inline constexpr char OneSkippedRecordMessage[] = "Foi ignorado 1 registo sem o formato esperado:";
inline constexpr char SkippedRecordsMessage[] = "Foram ignorados %1 registos sem o formato esperado:";
inline constexpr char SkippedRecordEntry[] = "%1, linha %2: %3";
inline constexpr char MoreSkippedRecords[] = "e mais %1";
inline constexpr char ContinueButtonCaption[] = "Continuar";
// Under the success message: the texts that the converter cut. %1: how many.
inline constexpr char OneNameCut[] = "1 nome foi cortado a 254 caracteres";
inline constexpr char NamesCut[] = "%1 nomes foram cortados a 254 caracteres";
inline constexpr char OneDescriptionCut[] = "1 descrição foi cortada a 254 caracteres";
inline constexpr char DescriptionsCut[] = "%1 descrições foram cortadas a 254 caracteres";

// An update that cannot lose points: the user's files set aside and put
// back, the database checked, the questions before anything is replaced.
// %1: the file's own name ("igo.kml"); %2: the copy's name.
inline constexpr char KmlCopyKeptLine[] = "O ficheiro \"%1\" que estava na pasta ficou guardado como \"%2\".";
// A copy named by the lock of a run that never ended: put back, or left
// aside because a file of its name is there.
inline constexpr char KmlCopyPutBackMessage[] =
    "O Farovi não terminou da última vez. O ficheiro \"%1\" que estava na pasta foi reposto (estava guardado "
    "como \"%2\").";
inline constexpr char KmlCopyLeftMessage[] =
    "O Farovi não terminou da última vez. O ficheiro \"%1\" que estava na pasta está guardado como \"%2\".";
// %1: the group's name in the database; %2 and %3: the points of the group
// and of the file; %4: the file's name.
inline constexpr char ReplaceCountedQuestion[] =
    "A categoria \"%1\" já existe na base de dados com %2 pontos. Substituir pelos %3 pontos do ficheiro \"%4\"?";
// Why a CSV file cannot be read at CONVERTER.
inline constexpr char MissingFileReason[] = "não existe";
inline constexpr char NotAFileReason[] = "não é um ficheiro";
inline constexpr char NotReadableReason[] = "sem permissão de leitura";
// %1: the name as typed.
inline constexpr char CategoryTwiceMessage[] = "A categoria \"%1\" já foi indicada.";
inline constexpr char ReplaceEntryQuestion[] = "Substituir as categorias já indicadas?";
inline constexpr char DatabaseReadOnlyMessage[] =
    "A base de dados \"iGO.db\" não pode ser alterada (só de leitura). O programa vai encerrar.";
// %1: the folder.
inline constexpr char FolderReadOnlyMessage[] =
    "A pasta \"%1\" não pode ser alterada (só de leitura). O programa vai encerrar.";
// %1: the other computer's name.
inline constexpr char ForeignLockQuestion[] =
    "O ficheiro \"farovi.lock\" diz que o Farovi está aberto nesta pasta no computador \"%1\". "
    "Se não estiver, a pasta pode ser usada aqui. Usar a pasta neste computador?";
inline constexpr char DatabaseBusyMessage[] =
    "A base de dados \"iGO.db\" está a ser usada por outro programa. Feche-o e tente de novo.";
inline constexpr char RetryButtonCaption[] = "Tentar de novo";
inline constexpr char DiskFullReason[] = "o disco está cheio";
inline constexpr char LeaveQuestion[] = "Sair sem gravar?";
inline constexpr char CancelTooLateLine[] =
    "O cancelamento chegou tarde: a conversão já tinha terminado e os pontos foram gravados.";

#endif
