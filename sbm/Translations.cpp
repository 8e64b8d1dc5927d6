/*
 * Holds the messages of the SBM reader and writer in English and Spanish. The language is settled
 * once, at construction, and each text is then picked by the same flag, so one table does not mix
 * languages.
 */
#include "quorvel/sbm/Translations.h"

#include <cstring>

namespace MeshImporterExporter_sbm {

namespace {

// Only the first two characters count, and only an exact lower-case "es" picks Spanish.
bool IsSpanish(const char* code) noexcept {
    // A null or empty code becomes English here, which also keeps a null pointer away from
    // strncmp.
    if (code == nullptr || code[0] == '\0') code = "en";
    // "es-MX" gives Spanish, while "ES" and "fr" give English.
    return std::strncmp(code, "es", 2) == 0;
}

} // namespace

Translations::Translations(const char* languageCode) : Translations(IsSpanish(languageCode)) {}

// A new message needs both texts here, since there is no fallback from one language to the other.
Translations::Translations(bool es)
    : Description(es ? L"Un importador/exportador de mallas SBM para Quorvel"
                     : L"A mesh improter/exporter to deal with SBM ( simply binary mesh ) Quorvel's native format"),
      AbortedByUser(es ? L"Abortado por el usuario" : L"Aborted by user"),
      CannotAccessFile(es ? L"No se puede acceder al fichero" : L"Cannot access file"),
      ReadWriteError(es ? L"Error de lectura/escritura" : L"R/W read error"),
      CreatingFile(es ? L"Creando el archivo SBM" : L"Creating SBM file"),
      WritingFile(es ? L"Escribiendo el archivo SBM" : L"Writting SBM file"),
      ReadingFile(es ? L"Leyendo el archivo SBM" : L"Reading SBM file"),
      InvalidMagic(es ? L"El archivo especificado parece no ser del tipo SBM ( firma de cabecera errónea )"
                      : L"The specified file seems not to be a valid SBM file ( invalid magic signature )"),
      UnsupportedVersion(es ? L"La versión del archivo SBM no está soportada"
                            : L"The specified SBM file version is unsupported"),
      CannotCreatePolyMesh(
          es ? L"No se pudo crear la malla ( normalmente debido a falta de memoria o un error inesperado )"
             : L"Cannot create poly mesh ( usually due to out of memory or an unexpected error )") {}

} // namespace MeshImporterExporter_sbm
