<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ActivityView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>AdvancedParametersView</name>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ChangeParametersView</name>
    <message>
        <source>HD Image Quality</source>
        <translation>HD-Bildqualität</translation>
    </message>
    <message>
        <source>HD Turned %1</source>
        <translation>HD-Modus: %1</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Vergrößerung</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>Einstellungen übernehmen</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Success</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>The upscaled image has been saved to your Photos library.</source>
        <translation>Das vergrößerte Bild wurde in deiner Fotomediathek gesichert.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EmptyHistoryView</name>
    <message>
        <source>No images yet!</source>
        <translation>Noch keine Bilder!</translation>
    </message>
    <message>
        <source>Let&apos;s bring your photos to life with improved details and clarity!</source>
        <translation>Lass uns deine Fotos mit mehr Details und Schärfe zum Leben erwecken!</translation>
    </message>
    <message>
        <source>Upscale first image</source>
        <translation>Erstes Bild vergrößern</translation>
    </message>
</context>
<context>
    <name>HistoryTab</name>
    <message>
        <source>My Upscaled Images</source>
        <translation>Meine vergrößerten Bilder</translation>
    </message>
</context>
<context>
    <name>ImagePickerDialog</name>
    <message>
        <source>Choose a Photo</source>
        <translation>Foto auswählen</translation>
    </message>
</context>
<context>
    <name>ImageSelectionHeaderView</name>
    <message>
        <source>Choose an Image</source>
        <translation>Wähle ein Bild</translation>
    </message>
    <message>
        <source>Lumvane</source>
        <translation>Lumvane</translation>
    </message>
</context>
<context>
    <name>InAppBrowserView</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>LanguageViewController</name>
    <message>
        <source>Choose your language</source>
        <translation>Sprache auswählen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Unable to load languages at the moment. Please connect to the internet.</source>
        <translation>Die Sprachen können gerade nicht geladen werden. Bitte stelle eine Internetverbindung her.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Select a language to continue.</source>
        <translation>Wähle eine Sprache aus, um fortzufahren.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PhotoAccessAlert</name>
    <message>
        <source>“%1” Would Like to Add to Your Photos</source>
        <translation>„%1“ möchte Bilder zu deinen Fotos hinzufügen</translation>
    </message>
    <message>
        <source>Enlarged images are saved as new pictures in the %1 folder of your Pictures folder.</source>
        <translation>Vergrößerte Bilder werden als neue Bilder im Ordner %1 deines Bilder-Ordners gesichert.</translation>
    </message>
    <message>
        <source>Don’t Allow</source>
        <translation>Nicht erlauben</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
</context>
<context>
    <name>ResultView</name>
    <message>
        <source>404</source>
        <translation>404</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>SelectImageFromGalleryOverlayView</name>
    <message>
        <source>Select Image From Photos</source>
        <translation>Bild aus Fotos auswählen</translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>UpscaleTab</name>
    <message>
        <source>Upscale an image</source>
        <translation>Bild vergrößern</translation>
    </message>
    <message>
        <source>Upload an image to upscale</source>
        <translation>Lade ein Bild zum Vergrößern hoch</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>WebPageSheetView</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
</TS>
