#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// Message-box styles, with the values the programs were written against.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Message-box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Open-dialog options the callers pass along (kept for the callers' sake;
// the dialogs honour the ones that have a meaning here).
inline constexpr unsigned OFN_READONLY = 0x1;
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_NOCHANGEDIR = 0x8;
inline constexpr unsigned OFN_SHOWHELP = 0x10;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
inline constexpr unsigned OFN_CREATEPROMPT = 0x2000;

// The buttons a style shows, in order, as their answers.
std::vector<int> BotonesDeEstilo(unsigned estilo);
// The answer of the default button of a style (MB_DEFBUTTONn, first when out of range).
int RespuestaPorDefecto(unsigned estilo);

// One entry of a file dialog's filter: "Ficheros RTF (*.RTF)" and "*.rtf".
struct FiltroFichero {
    std::string descripcion;
    std::string patrones; // one or more patterns separated by ';'
    bool operator==(const FiltroFichero&) const = default;
};

// A filter in the Windows form "desc|pattern|desc|pattern|": the last character is the
// separator. A missing last pattern makes the description its own pattern list.
std::vector<FiltroFichero> FiltrosDesdeWindows(std::string_view filtro);

enum class TipoDialogoFichero { Abrir, Guardar };

struct PeticionFichero {
    TipoDialogoFichero tipo = TipoDialogoFichero::Abrir;
    std::string titulo;
    std::filesystem::path carpetaInicial;
    std::string nombreInicial;          // proposed name (save dialogs)
    std::vector<FiltroFichero> filtros; // empty: every file
    size_t filtroInicial = 0;           // index into filtros
    unsigned opciones = 0;              // OFN_ flags
};

// The texts of a "choose or create a folder" dialog and where it opens.
struct PeticionCarpetaNueva {
    std::string titulo;
    std::string etiquetaCarpetas;
    std::string etiquetaNombre;   // above the box for the name of a new folder
    std::string nombre;           // proposed name
    std::string aceptar;
    std::string cancelar;
    std::filesystem::path inicial;
};

// The folder chosen and the name typed for a new folder in it (empty: the
// chosen folder itself). Nothing is created by the dialog.
struct CarpetaNueva {
    std::filesystem::path carpeta;
    std::string nombre;
    bool operator==(const CarpetaNueva&) const = default;
};

// A printer set-up as the print dialog takes and gives it.
struct PreparacionImpresora {
    std::string impresora;         // the printer's name; empty when printing to a file
    std::filesystem::path fichero; // the PDF file, when printing to one
    int orientacion = 1;           // 1 portrait, 2 landscape: kept with the set-up, never printed
    int copias = 1;
    int papel = 0;       // paper size code (1 Letter, 9 A4...; 256 a size of its own); 0 the printer's own
    int anchoPapel = 0;  // a size of its own, in tenths of a millimetre
    int largoPapel = 0;
    int color = 2;       // 1 monochrome, 2 colour
    int duplex = 1;      // 1 one side, 2 long edge, 3 short edge
    bool intercalar = false;
    bool operator==(const PreparacionImpresora&) const = default;
};

// The one seam through which message boxes, beeps, file dialogs and folder
// choosers reach the user: the programs install the Qt one, tests a scripted one.
// Texts are UTF-8.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    // Shows a message box; the answer is one of the ID values of its buttons.
    virtual int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) = 0;
    // The system sound of a message-box icon (MB_ICONASTERISK, MB_ICONHAND, MB_OK...).
    virtual void Pitido(unsigned tipo) = 0;
    // The chosen file, nothing when cancelled.
    virtual std::optional<std::filesystem::path> Fichero(const PeticionFichero& peticion) = 0;
    // The chosen folder, nothing when cancelled.
    virtual std::optional<std::filesystem::path> Carpeta(std::string_view titulo,
                                                         const std::filesystem::path& inicial) = 0;
    // A folder to choose, with a name for a new folder in it; nothing when cancelled.
    // Without a user interface it is cancelled.
    virtual std::optional<CarpetaNueva> EligeCreaCarpeta(const PeticionCarpetaNueva&) { return std::nullopt; }
    // The print dialog, starting from a set-up; the chosen one, nothing when cancelled.
    // Without a user interface it is cancelled.
    virtual std::optional<PreparacionImpresora> Impresora(const PreparacionImpresora&) { return std::nullopt; }
};

// Installs the seam (nullptr puts back the one without user interface, which writes
// messages to the standard error, answers with the default button and cancels dialogs).
// Returns the one it replaces.
std::unique_ptr<Dialogos> InstalaDialogos(std::unique_ptr<Dialogos> dialogos);
Dialogos& DialogosActuales();

// Shortcuts through the installed seam.
int CajaMensaje(std::string_view texto, std::string_view titulo, unsigned estilo);
void Pitido(unsigned tipo);

} // namespace plataforma
