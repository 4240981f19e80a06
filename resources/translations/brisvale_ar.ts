<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>ActivityView</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>البريد</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
</context>
<context>
    <name>AdvancedParametersView</name>
    <message>
        <source>Advanced</source>
        <translation>متقدم</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>المعلمات</translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
</context>
<context>
    <name>ChangeParametersView</name>
    <message>
        <source>HD Image Quality</source>
        <translation>جودة صورة HD</translation>
    </message>
    <message>
        <source>HD Turned %1</source>
        <translation>وضع HD: %1</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>مقياس التكبير</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>تطبيق الإعدادات</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Success</source>
        <translation>تم بنجاح</translation>
    </message>
    <message>
        <source>The upscaled image has been saved to your Photos library.</source>
        <translation>تم حفظ الصورة المكبّرة في مكتبة الصور لديك.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
</context>
<context>
    <name>EmptyHistoryView</name>
    <message>
        <source>No images yet!</source>
        <translation>لا توجد صور بعد!</translation>
    </message>
    <message>
        <source>Let&apos;s bring your photos to life with improved details and clarity!</source>
        <translation>لنمنح صورك الحياة بتفاصيل أدق ووضوح أعلى!</translation>
    </message>
    <message>
        <source>Upscale first image</source>
        <translation>كبّر صورتك الأولى</translation>
    </message>
</context>
<context>
    <name>HistoryTab</name>
    <message>
        <source>My Upscaled Images</source>
        <translation>صوري المكبّرة</translation>
    </message>
</context>
<context>
    <name>ImagePickerDialog</name>
    <message>
        <source>Choose a Photo</source>
        <translation>اختيار صورة</translation>
    </message>
</context>
<context>
    <name>ImageSelectionHeaderView</name>
    <message>
        <source>Choose an Image</source>
        <translation>اختر صورة</translation>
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
        <translation>تم</translation>
    </message>
</context>
<context>
    <name>LanguageViewController</name>
    <message>
        <source>Choose your language</source>
        <translation>اختر اللغة</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Unable to load languages at the moment. Please connect to the internet.</source>
        <translation>يتعذّر تحميل اللغات في الوقت الحالي. يُرجى الاتصال بالإنترنت.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Select a language to continue.</source>
        <translation>اختر لغة للمتابعة.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
</context>
<context>
    <name>PhotoAccessAlert</name>
    <message>
        <source>“%1” Would Like to Add to Your Photos</source>
        <translation>يريد «%1» الإضافة إلى صورك</translation>
    </message>
    <message>
        <source>Enlarged images are saved as new pictures in the %1 folder of your Pictures folder.</source>
        <translation>تُحفظ الصور المكبّرة كصور جديدة في المجلد %1 داخل مجلد الصور لديك.</translation>
    </message>
    <message>
        <source>Don’t Allow</source>
        <translation>عدم السماح</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>السماح</translation>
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
        <translation>تنزيل</translation>
    </message>
</context>
<context>
    <name>SelectImageFromGalleryOverlayView</name>
    <message>
        <source>Select Image From Photos</source>
        <translation>اختر صورة من الصور</translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>شروط الاستخدام</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
</context>
<context>
    <name>UpscaleTab</name>
    <message>
        <source>Upscale an image</source>
        <translation>كبّر صورة</translation>
    </message>
    <message>
        <source>Upload an image to upscale</source>
        <translation>حمّل صورة لتكبيرها</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
</context>
<context>
    <name>WebPageSheetView</name>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
</context>
</TS>
