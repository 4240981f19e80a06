<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ActivityView</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>AdvancedParametersView</name>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Paramètres</translation>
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
        <translation>Qualité d’image HD</translation>
    </message>
    <message>
        <source>HD Turned %1</source>
        <translation>Mode HD : %1</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>Appliquer les réglages</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>The upscaled image has been saved to your Photos library.</source>
        <translation>L’image agrandie a été enregistrée dans votre photothèque.</translation>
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
        <translation>Aucune image pour l’instant !</translation>
    </message>
    <message>
        <source>Let&apos;s bring your photos to life with improved details and clarity!</source>
        <translation>Donnons vie à vos photos avec plus de détails et de netteté !</translation>
    </message>
    <message>
        <source>Upscale first image</source>
        <translation>Agrandir une première image</translation>
    </message>
</context>
<context>
    <name>HistoryTab</name>
    <message>
        <source>My Upscaled Images</source>
        <translation>Mes images agrandies</translation>
    </message>
</context>
<context>
    <name>ImagePickerDialog</name>
    <message>
        <source>Choose a Photo</source>
        <translation>Choisir une photo</translation>
    </message>
</context>
<context>
    <name>ImageSelectionHeaderView</name>
    <message>
        <source>Choose an Image</source>
        <translation>Choisissez une image</translation>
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
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LanguageViewController</name>
    <message>
        <source>Choose your language</source>
        <translation>Choisissez votre langue</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Unable to load languages at the moment. Please connect to the internet.</source>
        <translation>Impossible de charger les langues pour le moment. Veuillez vous connecter à Internet.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Select a language to continue.</source>
        <translation>Sélectionnez une langue pour continuer.</translation>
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
        <translation>« %1 » souhaite ajouter des éléments à vos photos</translation>
    </message>
    <message>
        <source>Enlarged images are saved as new pictures in the %1 folder of your Pictures folder.</source>
        <translation>Les images agrandies sont enregistrées comme nouvelles images dans le dossier %1 de votre dossier Images.</translation>
    </message>
    <message>
        <source>Don’t Allow</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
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
        <translation>Télécharger</translation>
    </message>
</context>
<context>
    <name>SelectImageFromGalleryOverlayView</name>
    <message>
        <source>Select Image From Photos</source>
        <translation>Choisir une image dans Photos</translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Conditions d&apos;utilisation</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
</context>
<context>
    <name>UpscaleTab</name>
    <message>
        <source>Upscale an image</source>
        <translation>Agrandir une image</translation>
    </message>
    <message>
        <source>Upload an image to upscale</source>
        <translation>Importez une image à agrandir</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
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
        <translation>OK</translation>
    </message>
</context>
</TS>
