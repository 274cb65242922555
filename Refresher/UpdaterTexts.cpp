#include "Refresher/UpdaterTexts.h"

#include <array>

namespace {

constexpr int kEntries = 27;
using Group = std::array<const char*, kEntries>;

// Text 8 takes the folder, text 12 the support address (a setting) for its %s.
constexpr Group kEnglish{
    "Update needed",
    "Update not needed",
    "Cancel",
    "Close",
    "This program requires Windows XP or newer operating system",
    "This program has not been tested on this version of Windows and may not work properly.\nContinue?",
    "Refresher",
    "The folder %s cannot be written, so its files cannot be updated.",
    "Please close all the Wavesmiths and then click update to continue.",
    "Refresher Error",
    "The program will now restart and continue with the update",
    "The update did not complete.\nPlease send the file that opens next (UpdateLog.Txt) to technical "
    "support%s.",
    "Updating files has completed.",
    "Could not connect the internet.",
    "Could not download update file.",
    "All files are up to date.",
    "Updating",
    "Updated",
    "Canceled",
    "File Progress",
    "Total Progress",
    "Files that need to be updated.",
    "Module",
    "Version",
    "Status",
    "Update",
    "Not updated:",
};

constexpr Group kGerman{
    "Aktualisierung erforderlich",
    "Keine Aktualisierung erforderlich",
    "Abbrechen",
    "Schlie\xc3\x9f"
    "en",
    "Dieses Programm erfordert Windows XP oder ein neueres Betriebssystem",
    "Dieses Programm wurde mit dieser Windows-Version nicht getestet und funktioniert m\xc3\xb6glicherweise "
    "nicht richtig.\nFortfahren?",
    "Refresher",
    "In den Ordner %s kann nicht geschrieben werden, daher k\xc3\xb6nnen seine Dateien nicht aktualisiert "
    "werden.",
    "Bitte schlie\xc3\x9f"
    "en Sie alle Wavesmiths und klicken Sie dann auf Aktualisieren.",
    "Refresher-Fehler",
    "Das Programm wird jetzt neu gestartet und setzt die Aktualisierung fort",
    "Die Aktualisierung wurde nicht abgeschlossen.\nBitte senden Sie die Datei, die sich gleich \xc3\xb6"
    "ffnet (UpdateLog.Txt), an den technischen Support%s.",
    "Die Dateien wurden aktualisiert.",
    "Keine Verbindung zum Internet.",
    "Die Aktualisierungsdatei konnte nicht heruntergeladen werden.",
    "Alle Dateien sind auf dem neuesten Stand.",
    "Wird aktualisiert",
    "Aktualisiert",
    "Abgebrochen",
    "Dateifortschritt",
    "Gesamtfortschritt",
    "Dateien, die aktualisiert werden m\xc3\xbcssen.",
    "Modul",
    "Version",
    "Status",
    "Aktualisieren",
    "Nicht aktualisiert:",
};

constexpr Group kFrench{
    "Mise \xc3\xa0 jour n\xc3\xa9"
    "cessaire",
    "Aucune mise \xc3\xa0 jour n\xc3\xa9"
    "cessaire",
    "Annuler",
    "Fermer",
    "Ce programme n\xc3\xa9"
    "cessite Windows XP ou un syst\xc3\xa8me plus r\xc3\xa9"
    "cent",
    "Ce programme n'a pas \xc3\xa9t\xc3\xa9 test\xc3\xa9 sur cette version de Windows et risque de ne pas "
    "fonctionner correctement.\nContinuer ?",
    "Refresher",
    "Le dossier %s n'est pas accessible en \xc3\xa9"
    "criture, ses fichiers ne peuvent donc pas \xc3\xaatre "
    "mis \xc3\xa0 jour.",
    "Veuillez fermer tous les Wavesmiths puis cliquer sur Mettre \xc3\xa0 jour pour continuer.",
    "Erreur de Refresher",
    "Le programme va red\xc3\xa9marrer et poursuivre la mise \xc3\xa0 jour",
    "La mise \xc3\xa0 jour n'est pas termin\xc3\xa9"
    "e.\nVeuillez envoyer le fichier qui va s'ouvrir (UpdateLog.Txt) au support technique%s.",
    "La mise \xc3\xa0 jour des fichiers est termin\xc3\xa9"
    "e.",
    "Impossible de se connecter \xc3\xa0 Internet.",
    "Impossible de t\xc3\xa9l\xc3\xa9"
    "charger le fichier de mise \xc3\xa0 jour.",
    "Tous les fichiers sont \xc3\xa0 jour.",
    "Mise \xc3\xa0 jour",
    "Mis \xc3\xa0 jour",
    "Annul\xc3\xa9",
    "Progression du fichier",
    "Progression totale",
    "Fichiers \xc3\xa0 mettre \xc3\xa0 jour.",
    "Module",
    "Version",
    "\xc3\x89tat",
    "Mettre \xc3\xa0 jour",
    "Non mis \xc3\xa0 jour :",
};

constexpr Group kItalian{
    "Aggiornamento necessario",
    "Aggiornamento non necessario",
    "Annulla",
    "Chiudi",
    "Questo programma richiede Windows XP o un sistema operativo pi\xc3\xb9 recente",
    "Questo programma non \xc3\xa8 stato provato con questa versione di Windows e potrebbe non funzionare "
    "correttamente.\nContinuare?",
    "Refresher",
    "Non \xc3\xa8 possibile scrivere nella cartella %s, quindi i suoi file non possono essere aggiornati.",
    "Chiudere tutti i Wavesmiths e poi fare clic su Aggiorna per continuare.",
    "Errore di Refresher",
    "Il programma verr\xc3\xa0 riavviato e continuer\xc3\xa0 l'aggiornamento",
    "L'aggiornamento non \xc3\xa8 stato completato.\nInviare il file che si apre ora (UpdateLog.Txt) "
    "all'assistenza tecnica%s.",
    "L'aggiornamento dei file \xc3\xa8 stato completato.",
    "Impossibile connettersi a Internet.",
    "Impossibile scaricare il file di aggiornamento.",
    "Tutti i file sono aggiornati.",
    "In aggiornamento",
    "Aggiornato",
    "Annullato",
    "Avanzamento file",
    "Avanzamento totale",
    "File da aggiornare.",
    "Modulo",
    "Versione",
    "Stato",
    "Aggiorna",
    "Non aggiornati:",
};

constexpr Group kSpanish{
    "Actualizaci\xc3\xb3n necesaria",
    "No se necesita actualizaci\xc3\xb3n",
    "Cancelar",
    "Cerrar",
    "Este programa requiere Windows XP o un sistema operativo m\xc3\xa1s reciente",
    "Este programa no se ha probado en esta versi\xc3\xb3n de Windows y puede no funcionar "
    "correctamente.\n\xc2\xbf"
    "Continuar?",
    "Refresher",
    "No se puede escribir en la carpeta %s, as\xc3\xad que sus archivos no se pueden actualizar.",
    "Cierre todos los Wavesmiths y luego haga clic en Actualizar para continuar.",
    "Error de Refresher",
    "El programa se reiniciar\xc3\xa1 y continuar\xc3\xa1 con la actualizaci\xc3\xb3n",
    "La actualizaci\xc3\xb3n no se complet\xc3\xb3.\nEnv\xc3\xad"
    "e el archivo que se abre a continuaci\xc3\xb3n (UpdateLog.Txt) al soporte t\xc3\xa9"
    "cnico%s.",
    "La actualizaci\xc3\xb3n de archivos ha finalizado.",
    "No se pudo conectar a Internet.",
    "No se pudo descargar el archivo de actualizaci\xc3\xb3n.",
    "Todos los archivos est\xc3\xa1n actualizados.",
    "Actualizando",
    "Actualizado",
    "Cancelado",
    "Progreso del archivo",
    "Progreso total",
    "Archivos que deben actualizarse.",
    "M\xc3\xb3"
    "dulo",
    "Versi\xc3\xb3n",
    "Estado",
    "Actualizar",
    "No actualizados:",
};

constexpr Group kPortuguese{
    "Atualiza\xc3\xa7\xc3\xa3o necess\xc3\xa1ria",
    "Atualiza\xc3\xa7\xc3\xa3o n\xc3\xa3o necess\xc3\xa1ria",
    "Cancelar",
    "Fechar",
    "Este programa requer o Windows XP ou um sistema operacional mais recente",
    "Este programa n\xc3\xa3o foi testado nesta vers\xc3\xa3o do Windows e pode n\xc3\xa3o funcionar "
    "corretamente.\nContinuar?",
    "Refresher",
    "N\xc3\xa3o \xc3\xa9 poss\xc3\xadvel gravar na pasta %s, por isso seus arquivos n\xc3\xa3o podem ser "
    "atualizados.",
    "Feche todos os Wavesmiths e clique em Atualizar para continuar.",
    "Erro do Refresher",
    "O programa ser\xc3\xa1 reiniciado e continuar\xc3\xa1 a atualiza\xc3\xa7\xc3\xa3o",
    "A atualiza\xc3\xa7\xc3\xa3o n\xc3\xa3o foi conclu\xc3\xad"
    "da.\nEnvie o arquivo que ser\xc3\xa1 aberto a seguir (UpdateLog.Txt) ao suporte t\xc3\xa9"
    "cnico%s.",
    "A atualiza\xc3\xa7\xc3\xa3o dos arquivos foi conclu\xc3\xad"
    "da.",
    "N\xc3\xa3o foi poss\xc3\xadvel conectar \xc3\xa0 Internet.",
    "N\xc3\xa3o foi poss\xc3\xadvel baixar o arquivo de atualiza\xc3\xa7\xc3\xa3o.",
    "Todos os arquivos est\xc3\xa3o atualizados.",
    "Atualizando",
    "Atualizado",
    "Cancelado",
    "Progresso do arquivo",
    "Progresso total",
    "Arquivos que precisam ser atualizados.",
    "M\xc3\xb3"
    "dulo",
    "Vers\xc3\xa3o",
    "Status",
    "Atualizar",
    "N\xc3\xa3o atualizados:",
};

// By language number: English, German, French, Italian, Spanish, Portuguese; Japanese (600) holds none.
constexpr std::array<const Group*, 6> kGroups{&kEnglish, &kGerman,  &kFrench,
                                              &kItalian, &kSpanish, &kPortuguese};

} // namespace

int TextGroupBase(long language) {
    return language >= 0 && language <= 6 ? static_cast<int>(language) * 100 : 0;
}

wxString LoadUpdaterString(int id) {
    const int group = id / 100;
    const int offset = id % 100;
    if (id < 0 || group >= static_cast<int>(kGroups.size()) || offset < 1 || offset > kEntries)
        return wxString();
    return wxString::FromUTF8((*kGroups[group])[offset - 1]);
}

wxString UpdaterString(int groupBase, UpdaterText text) {
    const wxString found = LoadUpdaterString(groupBase + text);
    return found.empty() ? LoadUpdaterString(text) : found;
}
