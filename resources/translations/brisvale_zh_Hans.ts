<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hans" sourcelanguage="en">
<context>
    <name>ActivityView</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>邮件</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
</context>
<context>
    <name>AdvancedParametersView</name>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
</context>
<context>
    <name>ChangeParametersView</name>
    <message>
        <source>HD Image Quality</source>
        <translation>高清画质</translation>
    </message>
    <message>
        <source>HD Turned %1</source>
        <translation>高清：%1</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>放大倍数</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>应用设置</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>The upscaled image has been saved to your Photos library.</source>
        <translation>放大后的图片已保存到你的照片图库。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
</context>
<context>
    <name>EmptyHistoryView</name>
    <message>
        <source>No images yet!</source>
        <translation>还没有图片！</translation>
    </message>
    <message>
        <source>Let&apos;s bring your photos to life with improved details and clarity!</source>
        <translation>让你的照片焕发生机，细节更丰富，画面更清晰！</translation>
    </message>
    <message>
        <source>Upscale first image</source>
        <translation>放大第一张图片</translation>
    </message>
</context>
<context>
    <name>HistoryTab</name>
    <message>
        <source>My Upscaled Images</source>
        <translation>我的放大图片</translation>
    </message>
</context>
<context>
    <name>ImagePickerDialog</name>
    <message>
        <source>Choose a Photo</source>
        <translation>选择照片</translation>
    </message>
</context>
<context>
    <name>ImageSelectionHeaderView</name>
    <message>
        <source>Choose an Image</source>
        <translation>选择图片</translation>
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
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>LanguageViewController</name>
    <message>
        <source>Choose your language</source>
        <translation>选择语言</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Unable to load languages at the moment. Please connect to the internet.</source>
        <translation>暂时无法加载语言列表。请连接互联网。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Select a language to continue.</source>
        <translation>请选择一种语言以继续。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
</context>
<context>
    <name>PhotoAccessAlert</name>
    <message>
        <source>“%1” Would Like to Add to Your Photos</source>
        <translation>“%1”想要添加到你的照片</translation>
    </message>
    <message>
        <source>Enlarged images are saved as new pictures in the %1 folder of your Pictures folder.</source>
        <translation>放大后的图片会作为新图片保存在“图片”文件夹内的 %1 文件夹中。</translation>
    </message>
    <message>
        <source>Don’t Allow</source>
        <translation>不允许</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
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
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>SelectImageFromGalleryOverlayView</name>
    <message>
        <source>Select Image From Photos</source>
        <translation>从照片中选择图片</translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>使用条款</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
</context>
<context>
    <name>UpscaleTab</name>
    <message>
        <source>Upscale an image</source>
        <translation>放大图片</translation>
    </message>
    <message>
        <source>Upload an image to upscale</source>
        <translation>上传一张要放大的图片</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
</context>
<context>
    <name>WebPageSheetView</name>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
</TS>
