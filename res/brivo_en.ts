<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>brivo::Menus</name>
    <message>
        <source>&amp;文件</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;新建&#x9;Ctrl+N</source>
        <translation>&amp;New&#x9;Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;打开...&#x9;Ctrl+O</source>
        <translation>&amp;Open...&#x9;Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;保存&#x9;Ctrl+S</source>
        <translation>&amp;Save&#x9;Ctrl+S</translation>
    </message>
    <message>
        <source>另存 &amp;为...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>最近文件</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>&amp;关闭</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;编辑</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;撤销&#x9;Ctrl+Z</source>
        <translation>&amp;Undo&#x9;Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;剪切&#x9;Ctrl+X</source>
        <translation>Cu&amp;t&#x9;Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;复制&#x9;Ctrl+C</source>
        <translation>&amp;Copy&#x9;Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;粘贴&#x9;Ctrl+V</source>
        <translation>&amp;Paste&#x9;Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;设置</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>属性...</source>
        <translation>Attributes...</translation>
    </message>
    <message>
        <source>编辑颜色(&amp;C)...&#x9;Ctrl+E</source>
        <translation>Edit &amp;Colors...&#x9;Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;帮助</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Brivo...</source>
        <translation>&amp;About Brivo...</translation>
    </message>
</context>
</TS>
