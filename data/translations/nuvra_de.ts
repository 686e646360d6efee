<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ConnectProgress</name>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
</context>
<context>
    <name>ConnectionListWindow</name>
    <message>
        <source>&amp;Switch To</source>
        <translation>&amp;Wechseln zu</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Open connections</source>
        <translation>Offene Verbindungen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>ConnectionTable</name>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Block size (KB)</source>
        <translation>Blockgröße (KB)</translation>
    </message>
    <message>
        <source>Multiblock read count</source>
        <translation>Multiblock-Lesezahl</translation>
    </message>
    <message>
        <source>DBA</source>
        <translation>DBA</translation>
    </message>
</context>
<context>
    <name>ConnectionsPanel</name>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>DBA</source>
        <translation>DBA</translation>
    </message>
    <message>
        <source>Block size</source>
        <translation>Blockgröße</translation>
    </message>
    <message>
        <source>Multiblock read count</source>
        <translation>Multiblock-Lesezahl</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Current connection</source>
        <translation>Aktuelle Verbindung</translation>
    </message>
    <message>
        <source>Open connections</source>
        <translation>Offene Verbindungen</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>InstanceForm</name>
    <message>
        <source>&amp;Instance</source>
        <translation>&amp;Instanz</translation>
    </message>
    <message>
        <source>&amp;Connect String</source>
        <translation>&amp;Verbindung</translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation>&amp;Benutzer</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Kennwort</translation>
    </message>
</context>
<context>
    <name>InstancesDialog</name>
    <message>
        <source>Instances</source>
        <translation>Instanzen</translation>
    </message>
    <message>
        <source>Remembered instances</source>
        <translation>Gemerkte Instanzen</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>(saved)</source>
        <translation>(gespeichert)</translation>
    </message>
    <message>
        <source>Add Instance</source>
        <translation>Instanz hinzufügen</translation>
    </message>
    <message>
        <source>Edit Instance</source>
        <translation>Instanz bearbeiten</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Connect...</source>
        <translation>&amp;Verbinden...</translation>
    </message>
    <message>
        <source>&amp;Instances...</source>
        <translation>&amp;Instanzen...</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>Ve&amp;rbindung trennen</translation>
    </message>
    <message>
        <source>Batch &amp;Install...</source>
        <translation>S&amp;tapel-Installation...</translation>
    </message>
    <message>
        <source>Batch installation</source>
        <translation>Die Stapel-Installation</translation>
    </message>
    <message>
        <source>Batch &amp;Reports...</source>
        <translation>Stapel-&amp;Berichte...</translation>
    </message>
    <message>
        <source>Batch reports</source>
        <translation>Die Stapel-Berichte</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Connections...</source>
        <translation>&amp;Verbindungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <translation>&amp;Über %1</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1 %2Version %3%4
A workbench for tuning SQL on Oracle databases.

Licensed under the Apache License, Version 2.0.

INI file: %5
Local servers: %6
Help file: %7</source>
        <translation>%1 %2Version %3%4
Eine Werkbank zum Tunen von SQL auf Oracle-Datenbanken.

Lizenziert unter der Apache License, Version 2.0.

INI-Datei: %5
Lokale Server: %6
Hilfedatei: %7</translation>
    </message>
    <message>
        <source>%1 is not part of this build.</source>
        <translation>%1 ist in diesem Build nicht enthalten.</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Enter a valid username</source>
        <translation>Geben Sie einen gültigen Benutzernamen ein</translation>
    </message>
    <message>
        <source>The following message was returned:
%1:%2</source>
        <translation>Folgende Meldung wurde zurückgegeben:
%1:%2</translation>
    </message>
    <message>
        <source>This user account lacks the proper privileges to use %1!</source>
        <translation>Diesem Benutzerkonto fehlen die Rechte, um %1 zu verwenden!</translation>
    </message>
    <message>
        <source>This user account must be granted the 
NUVRA_USER role in order to use %1.</source>
        <translation>Diesem Benutzerkonto muss die Rolle 
NUVRA_USER gewährt werden, damit es %1 verwenden kann.</translation>
    </message>
    <message>
        <source>Insufficient Privilege !
Either the user is not defined as a Nuvra user,
or lacks the required privileges.</source>
        <translation>Unzureichende Rechte!
Entweder ist der Benutzer nicht als Nuvra-Benutzer eingetragen,
oder ihm fehlen die nötigen Rechte.</translation>
    </message>
    <message>
        <source>The installed %1 database objects are from a more recent<byte value="xd"/>
version than that which is currently running on your PC.<byte value="xd"/>
</source>
        <translation>Die installierten %1-Datenbankobjekte stammen von einer neueren<byte value="xd"/>
Version als der, die auf Ihrem PC läuft.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The installed %1 database objects are from a more recent<byte value="xd"/>
version than that which is currently running on your PC.<byte value="xd"/>
<byte value="xd"/>
You need to run a %1 release between version %2 and %3 <byte value="xd"/>
in order to access this database.</source>
        <translation>Die installierten %1-Datenbankobjekte stammen von einer neueren<byte value="xd"/>
Version als der, die auf Ihrem PC läuft.<byte value="xd"/>
<byte value="xd"/>
Um auf diese Datenbank zuzugreifen, brauchen Sie eine %1-Version <byte value="xd"/>
zwischen %2 und %3.</translation>
    </message>
    <message>
        <source>Non DBA account!
Installation (or an upgrade) on a new instance can only be done from a DBA account</source>
        <translation>Kein DBA-Konto!
Die Installation (oder ein Upgrade) auf einer neuen Instanz ist nur von einem DBA-Konto aus möglich</translation>
    </message>
    <message>
        <source>Non DBA account !
Installation (or an upgrade) on a new instance can only be done from a DBA account</source>
        <translation>Kein DBA-Konto!
Die Installation (oder ein Upgrade) auf einer neuen Instanz ist nur von einem DBA-Konto aus möglich</translation>
    </message>
    <message>
        <source>An older version of %1 has been detected!
Previously collected data will be lost. 
Continue anyway ?</source>
        <translation>Eine ältere Version von %1 wurde gefunden!
Bisher gesammelte Daten gehen verloren. 
Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>This version will run, but a more recent version of %1 objects are installed on the database. <byte value="xd"/>
<byte value="xd"/>
The latest version of %1 should be acquired to take advantage of all new features.</source>
        <translation>Diese Version läuft, aber auf der Datenbank sind %1-Objekte einer neueren Version installiert. <byte value="xd"/>
<byte value="xd"/>
Beschaffen Sie die neueste Version von %1, um alle neuen Funktionen zu nutzen.</translation>
    </message>
    <message>
        <source>The synonym NUVRA_VERSION could not be dropped to point it at %1.
%2</source>
        <translation>Das Synonym NUVRA_VERSION konnte nicht gelöscht werden, um es auf %1 zu richten.
%2</translation>
    </message>
    <message>
        <source>The synonym NUVRA_VERSION could not be pointed at %1.
%2

It still designates %3.</source>
        <translation>Das Synonym NUVRA_VERSION konnte nicht auf %1 gerichtet werden.
%2

Es bezeichnet weiterhin %3.</translation>
    </message>
    <message>
        <source>The synonym NUVRA_VERSION could not be pointed at %1.
%2

It could not be restored to designate %3.
%4
A DBA must recreate it before this database is used again.</source>
        <translation>Das Synonym NUVRA_VERSION konnte nicht auf %1 gerichtet werden.
%2

Es konnte nicht wieder auf %3 gerichtet werden.
%4
Ein DBA muss es neu anlegen, bevor diese Datenbank wieder benutzt wird.</translation>
    </message>
    <message>
        <source>The synonym NUVRA_VERSION could not be pointed at %1.
%2

It could not be restored to designate %3.
A DBA must recreate it before this database is used again.</source>
        <translation>Das Synonym NUVRA_VERSION konnte nicht auf %1 gerichtet werden.
%2

Es konnte nicht wieder auf %3 gerichtet werden.
Ein DBA muss es neu anlegen, bevor diese Datenbank wieder benutzt wird.</translation>
    </message>
    <message>
        <source>Enter the new password.</source>
        <translation>Geben Sie das neue Kennwort ein.</translation>
    </message>
    <message>
        <source>The two passwords differ. Type the new password twice.</source>
        <translation>Die beiden Kennwörter sind verschieden. Geben Sie das neue Kennwort zweimal ein.</translation>
    </message>
    <message>
        <source>The password could not be remembered: %1.</source>
        <translation>Das Kennwort konnte nicht gemerkt werden: %1.</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found or read.</source>
        <translation>Die Hilfedatei %1 ist nicht zu finden oder nicht lesbar.</translation>
    </message>
    <message>
        <source>The help file %1 has no topics.</source>
        <translation>Die Hilfedatei %1 enthält keine Themen.</translation>
    </message>
    <message>
        <source>The help file %1 has no topic %2.</source>
        <translation>Die Hilfedatei %1 enthält kein Thema %2.</translation>
    </message>
    <message>
        <source>Every instance needs a name.</source>
        <translation>Jede Instanz braucht einen Namen.</translation>
    </message>
    <message>
        <source>No entry may span lines.</source>
        <translation>Kein Eintrag darf über mehrere Zeilen gehen.</translation>
    </message>
    <message>
        <source>The instances could not be saved in %1: %2.</source>
        <translation>Die Instanzen konnten nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>%1

Database error %2:
%3</source>
        <translation>%1

Datenbankfehler %2:
%3</translation>
    </message>
    <message>
        <source>%1 Nothing was changed.</source>
        <translation>%1 Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1 Part of it could not be taken back. A DBA must run these statements, in this order, before the database is used again:%2</source>
        <translation>%1 Ein Teil davon konnte nicht zurückgenommen werden. Ein DBA muss diese Anweisungen in dieser Reihenfolge ausführen, bevor die Datenbank wieder benutzt wird:%2</translation>
    </message>
    <message>
        <source>The %1 database objects could not be installed.</source>
        <translation>Die %1-Datenbankobjekte konnten nicht installiert werden.</translation>
    </message>
    <message>
        <source>The %1 database objects could not be upgraded.</source>
        <translation>Die %1-Datenbankobjekte konnten nicht aktualisiert werden.</translation>
    </message>
    <message>
        <source>There is no connection to install on.</source>
        <translation>Es gibt keine Verbindung, auf der installiert werden kann.</translation>
    </message>
    <message>
        <source>There is no connection to upgrade.</source>
        <translation>Es gibt keine Verbindung, die aktualisiert werden kann.</translation>
    </message>
    <message>
        <source>The connection is not connected.</source>
        <translation>Die Verbindung besteht nicht.</translation>
    </message>
</context>
<context>
    <name>Message title</name>
    <message>
        <source>%1 Connect Error</source>
        <translation>%1 Verbindungsfehler</translation>
    </message>
    <message>
        <source>%1 Database Connect</source>
        <translation>%1 Datenbankverbindung</translation>
    </message>
    <message>
        <source>%1 Connect Warning</source>
        <translation>%1 Verbindungswarnung</translation>
    </message>
    <message>
        <source>%1 Logon Error</source>
        <translation>%1 Anmeldefehler</translation>
    </message>
    <message>
        <source>Unauthorized User Account</source>
        <translation>Nicht berechtigtes Benutzerkonto</translation>
    </message>
    <message>
        <source>%1 Version Mismatch</source>
        <translation>%1 Versionskonflikt</translation>
    </message>
    <message>
        <source>%1 Version MisMatch</source>
        <translation>%1 Versionskonflikt</translation>
    </message>
    <message>
        <source>%1 Version MisMatch Detected</source>
        <translation>%1 Versionskonflikt erkannt</translation>
    </message>
    <message>
        <source>%1 Version Compatibility</source>
        <translation>%1 Versionsverträglichkeit</translation>
    </message>
    <message>
        <source>Installation Error</source>
        <translation>Installationsfehler</translation>
    </message>
    <message>
        <source>%1 Installation Error</source>
        <translation>%1 Installationsfehler</translation>
    </message>
    <message>
        <source>%1 Installation</source>
        <translation>%1 Installation</translation>
    </message>
    <message>
        <source>%1 Upgrade</source>
        <translation>%1 Upgrade</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>%1 Hilfe</translation>
    </message>
    <message>
        <source>%1 Change Password</source>
        <translation>%1 Kennwort ändern</translation>
    </message>
    <message>
        <source>%1 Save Password</source>
        <translation>%1 Kennwort speichern</translation>
    </message>
    <message>
        <source>%1 Instance Setup</source>
        <translation>%1 Instanzen einrichten</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Connecting to %1...</source>
        <translation>Verbindung zu %1 wird hergestellt...</translation>
    </message>
    <message>
        <source>Creating the version table %1</source>
        <translation>Die Versionstabelle %1 wird angelegt</translation>
    </message>
    <message>
        <source>Creating the base version table %1</source>
        <translation>Die Basisversionstabelle %1 wird angelegt</translation>
    </message>
    <message>
        <source>Creating the user table nuvra_user</source>
        <translation>Die Benutzertabelle nuvra_user wird angelegt</translation>
    </message>
    <message>
        <source>Registering %1</source>
        <translation>%1 wird eingetragen</translation>
    </message>
    <message>
        <source>Creating the public synonym NUVRA_VERSION</source>
        <translation>Das öffentliche Synonym NUVRA_VERSION wird angelegt</translation>
    </message>
    <message>
        <source>Creating the public synonym NUVRA_BASE_VERSION</source>
        <translation>Das öffentliche Synonym NUVRA_BASE_VERSION wird angelegt</translation>
    </message>
    <message>
        <source>Pointing NUVRA_VERSION at %1</source>
        <translation>NUVRA_VERSION wird auf %1 gerichtet</translation>
    </message>
    <message>
        <source>Installation complete</source>
        <translation>Installation abgeschlossen</translation>
    </message>
</context>
<context>
    <name>QtServices</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help is not available here.</source>
        <translation>Hilfe ist hier nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Preparing environment...</source>
        <translation>Umgebung wird vorbereitet...</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
    <message>
        <source>Connect cancelled. %1</source>
        <translation>Verbindungsaufbau abgebrochen. %1</translation>
    </message>
    <message>
        <source>%1 Not saved: %2.</source>
        <translation>%1 Nicht gespeichert: %2.</translation>
    </message>
    <message>
        <source>%1 %2 is now current.</source>
        <translation>%1 %2 ist jetzt aktuell.</translation>
    </message>
    <message>
        <source>no remembered instance is chosen</source>
        <translation>keine gemerkte Instanz ist gewählt</translation>
    </message>
    <message>
        <source>%1 is not a remembered instance</source>
        <translation>%1 ist keine gemerkte Instanz</translation>
    </message>
    <message>
        <source>the connect string differs from %1&apos;s</source>
        <translation>die Verbindung weicht von der von %1 ab</translation>
    </message>
    <message>
        <source>%1 is no longer in the remembered list</source>
        <translation>%1 steht nicht mehr in der Liste der gemerkten Instanzen</translation>
    </message>
    <message>
        <source>the password could not be remembered</source>
        <translation>das Kennwort konnte nicht gemerkt werden</translation>
    </message>
    <message>
        <source>the INI file %1 stayed locked by another program</source>
        <translation>die INI-Datei %1 blieb von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <source>the INI file %1 is read-only or cannot hold the entries</source>
        <translation>die INI-Datei %1 ist schreibgeschützt oder kann die Einträge nicht aufnehmen</translation>
    </message>
    <message>
        <source>the INI file %1 cannot be written</source>
        <translation>die INI-Datei %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>Upgrade</name>
    <message>
        <source>%1 Upgrade</source>
        <translation>%1 Upgrade</translation>
    </message>
    <message>
        <source>The %1 objects on this database are older than this client.

Upgrade keeps them and brings them up to date; Install puts a new set beside them.</source>
        <translation>Die %1-Objekte auf dieser Datenbank sind älter als dieser Client.

Upgrade behält sie und bringt sie auf den neuesten Stand; Installieren legt einen neuen Satz daneben an.</translation>
    </message>
    <message>
        <source>&amp;Upgrade</source>
        <translation>&amp;Upgrade</translation>
    </message>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installieren</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Instanz</translation>
    </message>
    <message>
        <source>Connect String</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Sa&amp;ve User ID and Password</source>
        <translation>Benutzer und Kennwort &amp;merken</translation>
    </message>
    <message>
        <source>Co&amp;nnect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>&amp;Setup...</source>
        <translation>&amp;Einrichten...</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>%1Version %2</source>
        <translation>%1Version %2</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Kennwort ändern</translation>
    </message>
    <message>
        <source>The password of %1 has expired.</source>
        <translation>Das Kennwort von %1 ist abgelaufen.</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Neues Kennwort:</translation>
    </message>
    <message>
        <source>Confirm password:</source>
        <translation>Kennwort bestätigen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Workbench</name>
    <message>
        <source>No local server: %1.</source>
        <translation>Kein lokaler Server: %1.</translation>
    </message>
    <message>
        <source>The demo server could not be made: %1</source>
        <translation>Der Demo-Server konnte nicht angelegt werden: %1</translation>
    </message>
</context>
</TS>
