<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he" sourcelanguage="en">
<context>
    <name>ActivityView</name>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>דואר</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>העתק</translation>
    </message>
</context>
<context>
    <name>AdvancedParametersView</name>
    <message>
        <source>Advanced</source>
        <translation>מתקדם</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>פרמטרים</translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
</context>
<context>
    <name>ChangeParametersView</name>
    <message>
        <source>HD Image Quality</source>
        <translation>איכות תמונה HD</translation>
    </message>
    <message>
        <source>HD Turned %1</source>
        <translation>מצב HD: %1</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>הגדלה</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>החלת ההגדרות</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Success</source>
        <translation>הצלחה</translation>
    </message>
    <message>
        <source>The upscaled image has been saved to your Photos library.</source>
        <translation>התמונה המוגדלת נשמרה בספריית התמונות שלך.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
</context>
<context>
    <name>EmptyHistoryView</name>
    <message>
        <source>No images yet!</source>
        <translation>אין עדיין תמונות!</translation>
    </message>
    <message>
        <source>Let&apos;s bring your photos to life with improved details and clarity!</source>
        <translation>בואו נפיח חיים בתמונות שלכם, עם יותר פרטים ויותר חדות!</translation>
    </message>
    <message>
        <source>Upscale first image</source>
        <translation>הגדילו את התמונה הראשונה</translation>
    </message>
</context>
<context>
    <name>HistoryTab</name>
    <message>
        <source>My Upscaled Images</source>
        <translation>התמונות המוגדלות שלי</translation>
    </message>
</context>
<context>
    <name>ImagePickerDialog</name>
    <message>
        <source>Choose a Photo</source>
        <translation>בחירת תמונה</translation>
    </message>
</context>
<context>
    <name>ImageSelectionHeaderView</name>
    <message>
        <source>Choose an Image</source>
        <translation>בחרו תמונה</translation>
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
        <translation>סיום</translation>
    </message>
</context>
<context>
    <name>LanguageViewController</name>
    <message>
        <source>Choose your language</source>
        <translation>בחירת שפה</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>המשך</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Unable to load languages at the moment. Please connect to the internet.</source>
        <translation>לא ניתן לטעון את השפות כרגע. יש להתחבר לאינטרנט.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>נסו שוב</translation>
    </message>
    <message>
        <source>Select a language to continue.</source>
        <translation>יש לבחור שפה כדי להמשיך.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
</context>
<context>
    <name>PhotoAccessAlert</name>
    <message>
        <source>“%1” Would Like to Add to Your Photos</source>
        <translation>האפליקציה „%1” מבקשת להוסיף לתמונות שלך</translation>
    </message>
    <message>
        <source>Enlarged images are saved as new pictures in the %1 folder of your Pictures folder.</source>
        <translation>תמונות מוגדלות נשמרות כתמונות חדשות בתיקייה %1 שבתיקיית התמונות שלך.</translation>
    </message>
    <message>
        <source>Don’t Allow</source>
        <translation>אל תאפשר</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>אפשר</translation>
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
        <translation>הורדה</translation>
    </message>
</context>
<context>
    <name>SelectImageFromGalleryOverlayView</name>
    <message>
        <source>Select Image From Photos</source>
        <translation>בחירת תמונה מהתמונות</translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Settings</source>
        <translation>הגדרות</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>תנאי שימוש</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>מדיניות פרטיות</translation>
    </message>
</context>
<context>
    <name>UpscaleTab</name>
    <message>
        <source>Upscale an image</source>
        <translation>הגדלת תמונה</translation>
    </message>
    <message>
        <source>Upload an image to upscale</source>
        <translation>העלו תמונה להגדלה</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>שגיאה</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
</context>
<context>
    <name>WebPageSheetView</name>
    <message>
        <source>Done</source>
        <translation>סיום</translation>
    </message>
</context>
</TS>
