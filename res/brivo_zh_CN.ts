<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>brivo::About</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No web browser could be started. The page is at %1</source>
        <translation>无法启动网页浏览器。该网页的地址是 %1</translation>
    </message>
</context>
<context>
    <name>brivo::Edits</name>
    <message>
        <source>Move Selection</source>
        <translation>移动选区</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>擦除</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>铅笔</translation>
    </message>
    <message>
        <source>Brush Stroke</source>
        <translation>画笔笔画</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Rounded Rectangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
</context>
<context>
    <name>brivo::Tools</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
</context>
<context>
    <name>brivo::Files</name>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>它是一个命名管道</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>它是一个套接字</translation>
    </message>
    <message>
        <source>it is a device</source>
        <translation>它是一个设备</translation>
    </message>
    <message>
        <source>; the old content is kept in %1</source>
        <translation>；原来的内容保存在 %1</translation>
    </message>
    <message>
        <source>BMP files with alpha bit fields are not supported</source>
        <translation>不支持带 Alpha 位域的 BMP 文件</translation>
    </message>
</context>
</TS>
