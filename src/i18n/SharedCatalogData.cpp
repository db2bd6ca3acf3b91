// English-keyed catalogue: menu texts of the main window and the texts of the
// program information dialog. Russian and Chinese are in the resource member
// "license" of resources/i18n/extra.json.
#include "i18n/SharedCatalog.h"

#include <iterator>

namespace {

// clang-format off

const SharedCatalogEntry italian[] = {
    {"Info", "&Info"},
    {"Program information...", "Informazioni programma..."},
    {"Program information", "Informazioni sul programma"},
    {"Program name:", "Nome del programma:"},
    {"Installed version:", "Versione installata:"},
    {"Online version:", "Versione online:"},
    {"Checking...", "Verifica in corso..."},
    {"Compilation year:", "Anno di compilazione:"},
    {"Website:", "Sito web:"},
    {"Suggestions:", "Suggerimenti:"},
    {"Checking online version...", "Verifica della versione online in corso..."},
    {"Update", "Aggiorna"},
    {"Not available", "Non disponibile"},
    {"Online installer ready.", "Il programma di installazione della nuova versione è pronto."},
    {"Online version not available.", "Versione online non disponibile."},
    {"Network error while checking updates.",
     "Errore di rete durante la verifica degli aggiornamenti."},
    {"Downloading update...", "Download dell’aggiornamento in corso..."},
    {"The server did not return a valid download link.",
     "Il server non ha restituito un link di download valido."},
    {"The downloaded file does not match the published SHA-256 signature. The update will not be started.",
     "Il file scaricato non corrisponde alla firma SHA-256 pubblicata. L’aggiornamento non verrà avviato."},
    {"Downloaded installer rejected.",
     "Il programma di installazione scaricato è stato rifiutato."},
    {"The installer was downloaded but could not be started automatically.\n\nOpen this file manually:\n%1",
     "Il programma di installazione è stato scaricato, ma non è stato possibile avviarlo automaticamente.\n\nAprire manualmente questo file:\n%1"},
};

const SharedCatalogEntry spanish[] = {
    {"Info", "&Info"},
    {"Program information...", "Informacion del programa..."},
    {"Program information", "Información del programa"},
    {"Program name:", "Nombre del programa:"},
    {"Installed version:", "Versión instalada:"},
    {"Online version:", "Versión en línea:"},
    {"Checking...", "Comprobando..."},
    {"Compilation year:", "Año de compilación:"},
    {"Website:", "Sitio web:"},
    {"Suggestions:", "Sugerencias:"},
    {"Checking online version...", "Comprobando la versión en línea..."},
    {"Update", "Actualizar"},
    {"Not available", "No disponible"},
    {"Online installer ready.", "Instalador en línea listo."},
    {"Online version not available.", "Versión en línea no disponible."},
    {"Network error while checking updates.", "Error de red al comprobar las actualizaciones."},
    {"Downloading update...", "Descargando la actualización..."},
    {"The server did not return a valid download link.",
     "El servidor no devolvió un enlace de descarga válido."},
    {"The downloaded file does not match the published SHA-256 signature. The update will not be started.",
     "El archivo descargado no coincide con la firma SHA-256 publicada. La actualización no se iniciará."},
    {"Downloaded installer rejected.", "Instalador descargado rechazado."},
    {"The installer was downloaded but could not be started automatically.\n\nOpen this file manually:\n%1",
     "El instalador se descargó, pero no se pudo iniciar automáticamente.\n\nAbra este archivo manualmente:\n%1"},
};

const SharedCatalogEntry french[] = {
    {"Info", "&Info"},
    {"Program information...", "Informations du programme..."},
    {"Program information", "Informations sur le programme"},
    {"Program name:", "Nom du programme :"},
    {"Installed version:", "Version installée :"},
    {"Online version:", "Version en ligne :"},
    {"Checking...", "Vérification en cours..."},
    {"Compilation year:", "Année de compilation :"},
    {"Website:", "Site web :"},
    {"Suggestions:", "Suggestions :"},
    {"Checking online version...", "Vérification de la version en ligne..."},
    {"Update", "Mettre à jour"},
    {"Not available", "Non disponible"},
    {"Online installer ready.", "Programme d’installation en ligne prêt."},
    {"Online version not available.", "Version en ligne non disponible."},
    {"Network error while checking updates.",
     "Erreur réseau lors de la recherche de mises à jour."},
    {"Downloading update...", "Téléchargement de la mise à jour..."},
    {"The server did not return a valid download link.",
     "Le serveur n’a pas renvoyé de lien de téléchargement valide."},
    {"The downloaded file does not match the published SHA-256 signature. The update will not be started.",
     "Le fichier téléchargé ne correspond pas à la signature SHA-256 publiée. La mise à jour ne sera pas lancée."},
    {"Downloaded installer rejected.", "Programme d’installation téléchargé refusé."},
    {"The installer was downloaded but could not be started automatically.\n\nOpen this file manually:\n%1",
     "Le programme d’installation a été téléchargé, mais n’a pas pu être lancé automatiquement.\n\nOuvrez ce fichier manuellement :\n%1"},
};

const SharedCatalogEntry german[] = {
    {"Info", "&Info"},
    {"Program information...", "Programminformationen..."},
    {"Program information", "Programminformationen"},
    {"Program name:", "Programmname:"},
    {"Installed version:", "Installierte Version:"},
    {"Online version:", "Online-Version:"},
    {"Checking...", "Wird geprüft..."},
    {"Compilation year:", "Erstellungsjahr:"},
    {"Website:", "Website:"},
    {"Suggestions:", "Vorschläge:"},
    {"Checking online version...", "Online-Version wird geprüft..."},
    {"Update", "Aktualisieren"},
    {"Not available", "Nicht verfügbar"},
    {"Online installer ready.", "Online-Installationsprogramm bereit."},
    {"Online version not available.", "Online-Version nicht verfügbar."},
    {"Network error while checking updates.", "Netzwerkfehler bei der Suche nach Updates."},
    {"Downloading update...", "Update wird heruntergeladen..."},
    {"The server did not return a valid download link.",
     "Der Server hat keinen gültigen Download-Link geliefert."},
    {"The downloaded file does not match the published SHA-256 signature. The update will not be started.",
     "Die heruntergeladene Datei stimmt nicht mit der veröffentlichten SHA-256-Signatur überein. Das Update wird nicht gestartet."},
    {"Downloaded installer rejected.", "Heruntergeladenes Installationsprogramm abgelehnt."},
    {"The installer was downloaded but could not be started automatically.\n\nOpen this file manually:\n%1",
     "Das Installationsprogramm wurde heruntergeladen, konnte aber nicht automatisch gestartet werden.\n\nÖffnen Sie diese Datei manuell:\n%1"},
};

// clang-format on

} // namespace

SharedCatalogList sharedCatalogList(int catalogLanguage) {
    switch (catalogLanguage) {
    case 1:
        return {italian, std::size(italian)};
    case 2:
        return {spanish, std::size(spanish)};
    case 3:
        return {french, std::size(french)};
    case 4:
        return {german, std::size(german)};
    default:
        return {nullptr, 0};
    }
}
